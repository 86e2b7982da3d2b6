#pragma once
// The touch sensor on one button of a ButtonSequenceManager chain.

#include "game/hazards/ButtonSequenceManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Collider;
}

class ButtonTrigger : public engine::Component {
 public:
  /// Must be set; the scene check reports it when it is not.
  engine::Ref<ButtonSequenceManager> manager;

  /// @brief A collider tagged "Hands" entering this button's trigger volume advances the chain.
  void OnTriggerEnter(engine::Collider& other) override;
};
