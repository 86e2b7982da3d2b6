#pragma once
// The player's health as the player sees and feels it: a bar that empties with each hit, a
// red vignette at the screen's edge that deepens as health runs out, and a short hit cue (a
// hurt sound and a camera shake) for every hit that does not kill; death keeps its own
// sound and panel. It reads PlayerHealth and changes nothing in it.

#include <memory>

#include "game/gameplay/PlayerHealth.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/CameraShake.h"

class HealthDisplay final : public engine::Component {
 public:
  /// The health shown; the "Player"-tagged object's when unset.
  engine::Ref<PlayerHealth> playerHealth;
  /// A filled image: its fill amount is the share of health left.
  engine::Ref<engine::Image> fillBar;
  /// A full-screen image whose alpha grows with the health lost (and flashes on a hit).
  engine::Ref<engine::Image> vignette;
  /// The vignette's alpha with no health left.
  float vignetteAlpha = 0.8f;
  /// Added to the vignette's alpha by a hit, fading over flashSeconds.
  float flashAlpha = 0.35f;
  float flashSeconds = 0.6f;
  std::shared_ptr<const engine::AudioClip> hurtSound;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::CameraShake> shake;
  float shakeSeconds = 0.35f;
  float shakeMetres = 0.035f;

  /// @brief Hits seen so far (each drop in health), and of those the ones that got the cue.
  [[nodiscard]] int Hits() const { return hits_; }
  [[nodiscard]] int Cues() const { return cues_; }
  /// @brief The share of health left, 0..1.
  [[nodiscard]] float Share() const;

  /// Start phase: finds the health and takes its value as the full bar.
  void Start() override;
  /// Update phase: follows the health; a drop is a hit.
  void Update() override;

 private:
  void Show();

  float full_ = 100.f;
  float last_ = 100.f;
  float flash_ = 0.f;
  int hits_ = 0;
  int cues_ = 0;
};
