#pragma once
// The player's heartbeat: silent while every monster is far, then beating faster and louder
// as the nearest one closes in, faster still while it runs. It reads the active chasing
// enemies' places and their agents' speed and plays beats on the player's audio source; it
// changes nothing in them.

#include <memory>
#include <vector>

#include "game/hazards/ChasingEnemy.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Heartbeat final : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> beatSound;
  /// Where the beats play; this object's source when unset.
  engine::Ref<engine::AudioSource> audioSource;
  /// Metres: a monster farther than this leaves the heart alone.
  float hearRange = 16.f;
  /// Metres: this near, the heart races as fast as it can.
  float panicRange = 2.5f;
  /// Beats per minute as a monster comes into range, and when one is upon the player.
  float calmRate = 62.f;
  float panicRate = 150.f;
  /// Extra beats per minute while the nearest monster moves at its run speed.
  float runBoost = 18.f;

  /// @brief Beats per minute now; 0 while no monster is within hearRange.
  [[nodiscard]] float Rate() const { return rate_; }
  /// @brief How near the nearest monster is, 0 (at hearRange or farther) to 1 (panicRange).
  [[nodiscard]] float Closeness() const { return closeness_; }
  [[nodiscard]] int Beats() const { return beats_; }

  /// Start phase: finds the enemies of the level (those of the chosen mode are active).
  void Start() override;
  /// Update phase: rate from the nearest enemy, a beat when one is due (scaled time).
  void Update() override;

 private:
  std::vector<engine::Ref<ChasingEnemy>> enemies_;
  float rate_ = 0.f;
  float closeness_ = 0.f;
  float phase_ = 0.f;  // of the beat in progress, 0..1
  bool beating_ = false;
  int beats_ = 0;
};
