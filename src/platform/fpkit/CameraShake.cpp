// The camera's hit shake: a decaying wobble of its local position on scaled time.
#include "platform/fpkit/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

void CameraShake::Shake(float seconds, float metres) {
  if (!(seconds > 0.f) || !(metres > 0.f) || !std::isfinite(seconds) || !std::isfinite(metres)) return;
  metres_ = left_ > 0.f ? std::max(metres_, metres) : metres;
  left_ = total_ = seconds;
}

void CameraShake::Update() {
  if (left_ <= 0.f) return;
  const float dt = engine().time().deltaTime();
  if (dt <= 0.f) return;
  left_ = std::max(0.f, left_ - dt);
  clock_ += dt;
  if (left_ <= 0.f) {
    Apply(glm::vec3(0.f));
    return;
  }
  // Two unrelated wobbles per axis, so it jolts rather than swings.
  const float fade = left_ / total_;
  const float a = metres_ * fade * fade * 0.7071f;  // both axes at their peak stay within reach
  const glm::vec3 wobble{std::sin(clock_ * 71.f) * 0.7f + std::sin(clock_ * 43.f + 1.3f) * 0.3f,
                         std::sin(clock_ * 59.f + 0.4f) * 0.7f + std::sin(clock_ * 37.f + 2.1f) * 0.3f, 0.f};
  Apply(wobble * a);
}

void CameraShake::OnDisable() {
  left_ = 0.f;
  Apply(glm::vec3(0.f));
}

void CameraShake::Apply(glm::vec3 offset) {
  SceneObject& o = sceneObject();
  o.SetLocalPosition(o.LocalPosition() - applied_ + offset);
  applied_ = offset;
}

}  // namespace engine
