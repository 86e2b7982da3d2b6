#pragma once
// Compass angles in degrees, the way the engine turns bodies: yaw is about +Y (0 looks down
// +Z, 90 down +X), pitch the angle above the horizontal. Shared by navigation agents, the
// first-person kit and anything that aims.

#include <glm/glm.hpp>

namespace engine {

/// @brief Degrees folded into (-180, 180]; the difference of two yaws folded this way is the
/// short way round.
[[nodiscard]] float WrapDegrees(float degrees);

/// @brief The yaw of a direction from its horizontal part; any height is ignored.
[[nodiscard]] float YawOf(const glm::vec3& direction);

/// @brief How far a direction looks up from the horizontal, degrees (down is negative).
[[nodiscard]] float PitchOf(const glm::vec3& direction);

}  // namespace engine
