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

/// @brief One rectangle of a tiled box or plane, in unit space, and the indices that draw it.
/// Large walls and floors are drawn tile by tile so that each tile gets only the lamps that
/// reach it.
struct MeshTile {
  glm::vec3 centre{0.f};
  glm::vec3 halfU{0.f}, halfV{0.f};  // half edges spanning the rectangle
  glm::vec3 normal{0.f, 1.f, 0.f};   // outwards
  int firstIndex = 0;                // six indices (two triangles) from here
};

/// @brief Whether a shape can be tiled (box and plane).
[[nodiscard]] bool Tileable(ShapeKind kind);
/// @brief The tiles of a box cut `tiles.x` by `tiles.y` by `tiles.z` (a plane uses x and z), face
/// by face, each face row by row; counts below 1 count as 1. Other shapes have no tiles.
[[nodiscard]] std::vector<MeshTile> TileLayout(ShapeKind kind, glm::ivec3 tiles);
/// @brief The mesh drawn by `TileLayout(kind, tiles)`: the same surface as `BuildShape(kind)`,
/// with every tile's two triangles at the tile's `firstIndex`.
[[nodiscard]] MeshData BuildTiledShape(ShapeKind kind, glm::ivec3 tiles);

}  // namespace engine
