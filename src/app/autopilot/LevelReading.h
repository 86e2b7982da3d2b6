#pragma once
// Reading the level as a player does: distances on the floor, the volumes and solid parts
// of things, whether a rat has something, and the walking mesh (where a point is on it, how
// far a walk is).

#include <glm/glm.hpp>
#include <utility>

#include "platform/engine/NavMesh.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"

namespace app::autopilot {

/// @brief Distance on the floor (heights ignored).
[[nodiscard]] float Flat(const glm::vec3& a, const glm::vec3& b);
/// @brief Horizontal unit vector from `from` towards `to`; zero when they stand on one spot.
[[nodiscard]] glm::vec3 FlatDir(const glm::vec3& from, const glm::vec3& to);
/// @brief `p` within `box` grown by `margin` (shrunk when negative).
[[nodiscard]] bool Inside(const glm::vec3& p, const std::pair<glm::vec3, glm::vec3>& box, float margin);

/// @brief The first trigger volume on `o` or below it.
[[nodiscard]] engine::Collider* TriggerOf(const engine::SceneObject& o);
/// @brief The first enabled solid collider on `o` or below it.
[[nodiscard]] engine::Collider* SolidOf(const engine::SceneObject& o);
/// @brief Where to look at an object: the middle of its solid collider, else its position.
[[nodiscard]] glm::vec3 CentreOf(const engine::SceneObject& o);
[[nodiscard]] bool CarriedByRat(const engine::SceneObject& o);

/// @brief The nearest point on the mesh, or `p` itself off any mesh.
[[nodiscard]] glm::vec3 NavPoint(const engine::NavMesh& mesh, const glm::vec3& p);
/// @brief Metres to walk from `from` to `to`; without a whole path, much more.
[[nodiscard]] float PathLength(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& to);

}  // namespace app::autopilot
