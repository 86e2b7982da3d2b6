#pragma once
// Ghost: flies straight at the player through walls and at any height, facing where it goes;
// within attack distance it announces its attack and removes itself half a second later.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class Ghost : public engine::Component {
 public:
  /// Scaled seconds between an attack and the ghost's removal.
  static constexpr float kRemovalDelay = 0.5f;

  // Movement
  float moveSpeed = 5.f;
  // Attack
  float attackDistance = 1.5f;
  float attackCooldown = 2.f;

  // Internal state.
  engine::Ref<engine::SceneObject> player;
  float lastAttackTime = 0.f;  // game time of the last attack; 0 holds off attacks at game start

  /// Each time it is enabled: looks the player up again, so an inactive ghost can be revealed later.
  void OnEnable() override;
  /// Update phase, every frame: fly, face the direction of travel, attack when close and off cooldown.
  void Update() override;

  /// @brief Schedules this ghost's removal in 0.5 s and logs the attack.
  void Attack();
  /// @brief Destroys this ghost's object (called by name after an attack).
  void Destroy();
};
