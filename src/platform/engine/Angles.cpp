// Compass angles: folding degrees and reading a direction's yaw and pitch. No dependencies but glm.
#include "platform/engine/Angles.h"

#include <cmath>

namespace engine {

float WrapDegrees(float degrees) {
  // fmod first: adding 180 before folding would round away the low bits of small angles.
  degrees = std::fmod(degrees, 360.f);
  if (degrees > 180.f) degrees -= 360.f;
  if (degrees <= -180.f) degrees += 360.f;
  return degrees;
}

float YawOf(const glm::vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

float PitchOf(const glm::vec3& direction) {
  return glm::degrees(std::atan2(direction.y, glm::length(glm::vec2(direction.x, direction.z))));
}

}  // namespace engine
