#pragma once
// The player's hit points and death; sits on the object tagged "Player".

#include "platform/engine/Component.h"

class PlayerHealth : public engine::Component {
 public:
  /// Lowered by damage, never raised, not clamped: it can go below 0.
  float health = 100.f;

  /// @brief Subtracts `amount`; at or below 0 the player dies (again on every further hit).
  void TakeDamage(float amount);

 private:
  void Die();
};
