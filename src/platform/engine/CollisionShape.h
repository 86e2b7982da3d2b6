#pragma once
// A collider resolved to world space (centre, axes, half extents or radius) and the exact
// tests on such shapes: overlap of oriented boxes and spheres, where a ray enters one. The
// physics works shapes out once per change of their object and shares them between queries.

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <utility>

#include "platform/engine/Physics.h"

namespace engine {

struct WorldShape {
  ColliderShape kind = ColliderShape::None;
  glm::vec3 center{0.f};
  std::array<glm::vec3, 3> axes{glm::vec3(1.f, 0.f, 0.f), glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f, 0.f, 1.f)};
  glm::vec3 half{0.f};
  float radius = 0.f;
};

/// @brief The collider's shape where its object is now.
[[nodiscard]] WorldShape ShapeOf(const Collider& c);
/// @brief World axis-aligned bounds (lower, upper) of a shape; a point for no volume.
[[nodiscard]] std::pair<glm::vec3, glm::vec3> BoundsOf(const WorldShape& s);
/// @brief Closed bounds overlap, faces touching included.
[[nodiscard]] bool BoundsOverlap(const std::pair<glm::vec3, glm::vec3>& a, const std::pair<glm::vec3, glm::vec3>& b);
/// @brief Exact overlap of two shapes (touching counts); never for a shape without volume.
[[nodiscard]] bool ShapesOverlap(const WorldShape& a, const WorldShape& b);
/// @brief Distance along the unit direction `dir` at which a ray from `origin` enters the
/// shape; nothing when it misses or starts inside.
[[nodiscard]] std::optional<float> RayEntry(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir);

}  // namespace engine
