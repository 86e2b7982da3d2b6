#pragma once
// A one-time walk-in trigger that reveals the running mission's button points.

#include "platform/engine/Component.h"

namespace engine {
class Collider;
}

class EnterTriggerOff : public engine::Component {
 public:
  /// @brief The player's body (tag "Player") walking in shows the button points, then the
  /// trigger hides itself so it fires only once.
  void OnTriggerEnter(engine::Collider& other) override;
};
