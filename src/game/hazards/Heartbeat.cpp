// The heartbeat that tells the player a monster is near. Depends on the chasing enemy's
// public fields and its navigation agent's velocity.
#include "game/hazards/Heartbeat.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"

// Collects the enemies once, so one created later is never heard; Update then picks the nearest
// from this list each frame and turns its distance and speed into a beat rate.
void Heartbeat::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  for (ChasingEnemy* e : engine().FindObjectsOfType<ChasingEnemy>()) enemies_.emplace_back(e);
}

void Heartbeat::Update() {
  const float dt = engine().time().deltaTime();
  // With time stopped, rate and phase keep their values and the beat resumes where it was.
  if (dt <= 0.f) return;
  const glm::vec3 here = sceneObject().Position();
  const ChasingEnemy* nearest = nullptr;
  float d = std::numeric_limits<float>::infinity();
  for (const auto& ref : enemies_) {
    const ChasingEnemy* e = ref.Get();
    if (!e || !e->isActiveAndEnabled()) continue;
    const float to = glm::distance(here, e->sceneObject().Position());
    if (to < d) {
      d = to;
      nearest = e;
    }
  }
  // Keeps the divisor below above zero: hearRange 2 with panicRange 2.5 gives 2.51.
  const float far = std::max(hearRange, panicRange + 0.01f);
  if (!nearest || d >= far) {
    rate_ = closeness_ = 0.f;
    beating_ = false;
    return;
  }
  closeness_ = std::clamp((far - d) / (far - panicRange), 0.f, 1.f);
  float pace = 0.f;
  if (const engine::NavAgent* agent = nearest->agent.Get()) {
    const glm::vec3 v = agent->Velocity();
    pace = std::clamp(glm::length(glm::vec2(v.x, v.z)) / std::max(nearest->runSpeed, 0.1f), 0.f, 1.f);
  }
  // With the defaults, a monster at 9.25 m gives closeness 0.5 and 62 + 88 * 0.5 = 106, or 124 at
  // full run.
  rate_ = calmRate + (panicRate - calmRate) * closeness_ + runBoost * pace;
  if (beating_) {
    phase_ += dt * rate_ / 60.f;
    if (phase_ < 1.f) return;
    // Subtracting 1 instead of zeroing carries the overshoot into the next beat, so frame length
    // does not slow the rhythm.
    phase_ -= 1.f;
  } else {
    beating_ = true;  // the first beat of a scare comes at once
    phase_ = 0.f;
  }
  ++beats_;
  if (beatSound && audioSource) audioSource->PlayOneShot(beatSound, 0.3f + 0.7f * closeness_);
}
