#pragma once
// Shows the running mission's drop zone. The player's pick-up calls it through its "on pick"
// binding, so picking an object up shows the player where to take it.

#include "platform/engine/Component.h"

class ShowCurrentDropZone : public engine::Component {
 public:
  /// @brief Shows MissionManager's current mission's dropZone; nothing without a manager,
  /// a current mission or a drop zone.
  void ShowDropZone();
};
