#pragma once
// The shapes scenes draw, as triangle meshes in unit space: each fits the box -0.5..0.5 on
// every axis, so a MeshRenderer's size and the object's scale stretch it to its final form.
// Triangles wind counter-clockwise seen from outside (right-handed cross product along
// the normal).

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

enum class ShapeKind { Box, Plane, Cylinder, Sphere, Capsule };

/// @brief The shape named in scene data (box, plane, cylinder, sphere, capsule); false for others.
bool ParseShapeKind(std::string_view name, ShapeKind& out);

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  bool closed = true;                  // false for the one-sided plane
};

/// @brief The unit mesh of a shape. A capsule's `aspect` is its height over its diameter in
/// the final (scaled) space, so its ends stay round; below 1 it is a sphere.
[[nodiscard]] MeshData BuildShape(ShapeKind kind, float aspect = 2.f);

}  // namespace engine
