// Watching whether the player gets anywhere, and stepping aside when it does not.
#include "app/autopilot/StuckWatch.h"

namespace app::autopilot {

void StuckWatch::NewGoal(const glm::vec3& feet) {
  stuckCount_ = 0;
  watchFrom_ = feet;
  watchSince_ = ctx_.Now();
}

std::optional<std::string> StuckWatch::Watch(const Sight& s, Mover& mover) {
  const double now = ctx_.Now();
  if (now < unstickUntil_) {
    mover.Push(unstickDir_);
    return std::nullopt;
  }
  const glm::vec3 wanted = mover.Moving();
  const bool walking = glm::length(wanted) > 0.4f;
  if (!walking || glm::distance(watchFrom_, s.feet) > 0.3f) {
    watchFrom_ = s.feet;
    watchSince_ = now;
    return std::nullopt;
  }
  if (now - watchSince_ < kStuckSeconds) return std::nullopt;
  // Pressed against something: step aside and back, then try again.
  watchFrom_ = s.feet;
  watchSince_ = now;
  if (++stuckCount_ >= kStuckTries) return "no way through at " + Narrator::Where(s.feet);
  const float side = ctx_.rng.Value() < 0.5f ? -1.f : 1.f;
  const glm::vec3 dir = glm::length(wanted) > 0.f ? glm::normalize(wanted) : glm::vec3(0.f, 0.f, 1.f);
  unstickDir_ = glm::normalize(glm::vec3(-dir.z * side, 0.f, dir.x * side) - dir * 0.6f);
  unstickUntil_ = now + 0.6;
  mover.ResetPath();
  return std::nullopt;
}

}  // namespace app::autopilot
