#pragma once
// What the player hears of a chasing enemy: footfalls that follow how fast it moves, a growl
// when it starts to chase, and now and then a growl while it lurks. It only reads the enemy
// (its player link, chase range and where it has moved) and plays on the enemy's audio
// source; the enemy behaves exactly as without it.

#include <glm/glm.hpp>
#include <memory>

#include "game/hazards/ChasingEnemy.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class EnemySounds final : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> footstepSound;
  std::shared_ptr<const engine::AudioClip> chaseSound;
  /// Where the sounds play; the enemy's own source when unset.
  engine::Ref<engine::AudioSource> audioSource;
  /// Metres between footfalls at a walk; a run lengthens the stride by half.
  float strideLength = 0.9f;
  /// Slower than this (metres per second) the enemy stands: no footfalls.
  float stillSpeed = 0.2f;
  /// Seconds of scaled time before a new chase growls again.
  float chaseCooldown = 5.f;
  /// Seconds between growls while it lurks out of chase range; 0 never.
  float lurkInterval = 9.f;
  float lurkVolume = 0.45f;

  /// @brief Its speed over the last frame, metres per second of scaled time.
  [[nodiscard]] float Speed() const { return speed_; }
  [[nodiscard]] bool Chasing() const { return chasing_; }
  [[nodiscard]] int Footfalls() const { return footfalls_; }
  [[nodiscard]] int Growls() const { return growls_; }

  /// Start phase: finds the enemy and its source.
  void Start() override;
  /// Update phase: measures the last frame's movement, steps and growls.
  void Update() override;

 private:
  void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume);

  engine::Ref<ChasingEnemy> enemy_;
  glm::vec3 last_{0.f};
  bool haveLast_ = false;
  float speed_ = 0.f;
  float travelled_ = 0.f;  // metres since the last footfall
  bool chasing_ = false;
  float sinceChaseGrowl_ = 1e9f;
  float sinceLurkGrowl_ = 0.f;
  int footfalls_ = 0;
  int growls_ = 0;
};
