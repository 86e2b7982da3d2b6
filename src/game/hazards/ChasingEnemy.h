#pragma once
// ChasingEnemy: stands until the player is within chase range, then runs after the player on
// the navigation mesh; within attack range it strikes after a wind-up, damaging the player
// and showing the mission manager's blood overlay for the length of the strike.

#include <memory>

#include "game/gameplay/PlayerHealth.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class ChasingEnemy : public engine::Component {
 public:
  // What the enemy's animation controller must offer (the scene check looks for them).
  static constexpr const char* kRunningParameter = "IsRunning";
  static constexpr const char* kAttackParameter = "IsAttack";
  static constexpr const char* kAttackState = "Attack";
  /// Seconds of scaled time between the damage and the end of a strike.
  static constexpr float kRecoverySeconds = 1.f;
  /// How far inside the attack range the agent stops. An agent that stopped exactly at the
  /// attack range would stand a hair beyond it (its feet ride on the mesh, a little above the
  /// floor) and never strike a player who stands still.
  static constexpr float kStopInsideAttackRange = 0.1f;

  // Attack Settings
  int attackDamage = 5;
  float attackRange = 2.f;  // the agent stops just inside it
  float attackDelay = 1.f;  // wind-up before the damage
  // Movement Settings
  float walkSpeed = 1.5f;
  float runSpeed = 3.5f;
  float chaseRange = 10.f;
  // References
  engine::Ref<engine::Animator> enemyAnimator;  // found on this object or below when not set
  // Audio
  std::shared_ptr<const engine::AudioClip> attackSound;

  // Internal state.
  engine::Ref<engine::SceneObject> player;  // looked up once, before the first frame
  engine::Ref<PlayerHealth> playerHealth;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::AudioSource> audioSource;
  bool isAttacking = false;  // one strike at a time

  /// Start phase, once: finds the player and takes (or adds) the agent, animator and audio source.
  void Start() override;
  /// Update phase, every frame: chase or stand, and start a strike when in range.
  void Update() override;
  /// Whenever the enemy stops running (disabled, hidden, destroyed): ends a strike cut short.
  void OnDisable() override;

 private:
  engine::FrameTask AttackPlayer();
  void EndStrike();
};
