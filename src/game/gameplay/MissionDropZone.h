#pragma once
// The trigger on a mission's drop zone: hands objects tagged "pick" to the mission manager.

#include "game/gameplay/MissionManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Collider;
}

class MissionDropZone : public engine::Component {
 public:
  /// Must be set; the scene check reports it when it is not.
  engine::Ref<MissionManager> missionManager;

  void OnTriggerEnter(engine::Collider& other) override;
};
