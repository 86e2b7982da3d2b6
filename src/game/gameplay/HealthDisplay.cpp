// The health bar, the vignette and the hit cue, from PlayerHealth.health each frame. Depends
// on the engine's UI and audio and the kit's camera shake.
#include "game/gameplay/HealthDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

float HealthDisplay::Share() const {
  const float h = playerHealth ? playerHealth->health : last_;
  if (!(full_ > 0.f) || !std::isfinite(h)) return 0.f;
  return std::clamp(h / full_, 0.f, 1.f);
}

void HealthDisplay::Start() {
  if (!playerHealth)
    if (engine::SceneObject* player = engine().FindWithTag("Player")) playerHealth = player->GetComponent<PlayerHealth>();
  if (playerHealth) {
    // Health is never raised in a level: what it has now is the full bar.
    full_ = playerHealth->health > 0.f ? playerHealth->health : 100.f;
    last_ = playerHealth->health;
  }
  Show();
}

void HealthDisplay::Update() {
  const float dt = engine().time().deltaTime();
  if (playerHealth) {
    const float h = playerHealth->health;
    if (h < last_) {
      ++hits_;
      flash_ = flashSeconds > 0.f ? 1.f : 0.f;
      // The blow that kills has death's own sound and panel.
      if (h > 0.f) {
        ++cues_;
        if (hurtSound && audioSource) audioSource->PlayOneShot(hurtSound);
        if (shake) shake->Shake(shakeSeconds, shakeMetres);
      }
    }
    last_ = h;
  }
  if (flash_ > 0.f && dt > 0.f) flash_ = std::max(0.f, flash_ - dt / std::max(flashSeconds, 1e-3f));
  Show();
}

void HealthDisplay::Show() {
  const float share = Share();
  if (fillBar) fillBar->SetFillAmount(share);
  if (engine::Image* v = vignette.Get()) {
    // Lost health squared: the first hits tint the edge, the last ones close in.
    const float lost = 1.f - share;
    v->color.a = std::clamp(vignetteAlpha * (0.25f * lost + 0.75f * lost * lost) + flashAlpha * flash_, 0.f, 1.f);
  }
}
