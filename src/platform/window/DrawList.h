#pragma once
// The frame's draw calls, worked out on the CPU from the SceneView before any GL call: what
// can be seen (inside the view, nearer than the fog hides things), in which order (opaque
// front to back, so the depth test throws hidden pixels away before they are shaded;
// see-through things back to front over them) and the few lights each call needs, so the
// pixel shader loops over those rather than over every lamp of the house. Large boxes and
// planes are drawn tile by tile, each tile with the lamps that reach it. Pure maths, tested
// without a screen.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "platform/window/Meshes.h"
#include "platform/window/SceneView.h"

namespace engine {

/// @brief A box in world space: its centre and three half-edge vectors (columns of `half`,
/// any of them may be zero, e.g. for a flat tile).
struct WorldBox {
  glm::vec3 centre{0.f};
  glm::mat3 half{0.5f};

  /// @brief The unit box (-0.5..0.5 on every axis) carried into world space by `model`.
  [[nodiscard]] static WorldBox FromModel(const glm::mat4& model);
  /// @brief The rectangle of `tile` (unit space) carried into world space by `model`.
  [[nodiscard]] static WorldBox FromTile(const glm::mat4& model, const MeshTile& tile);
  /// @brief Distance from `p` to the nearest point of the box, 0 inside; never more than the
  /// true distance (a sheared box is measured by its bounding sphere).
  [[nodiscard]] float DistanceTo(glm::vec3 p) const;
  /// @brief Radius of a sphere about the centre that holds the box.
  [[nodiscard]] float Radius() const;
};

/// @brief The six planes of a view-projection matrix (clip space -w..w on every axis).
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  /// @brief False only when the box lies wholly outside one of the planes.
  [[nodiscard]] bool Touches(const WorldBox& box) const;

 private:
  std::array<glm::vec4, 6> planes_{};
};

/// @brief Beyond this distance fog of `fogDensity` (exponential-squared) leaves less of a lit
/// surface than one step of the 8-bit picture, even for a brightly lit white wall; infinite
/// without fog.
[[nodiscard]] float FogFarDistance(float fogDensity);

/// @brief The lamp fall-off the shader uses: 1 at the lamp, exactly 0 from `range` on.
[[nodiscard]] float LightFalloff(float distance, float range);

/// @brief At most this many lamps light one draw call.
inline constexpr std::size_t kMaxDrawPointLights = 8;

/// @brief Writes to `out` the indices into `points` of the lamps that reach `box`, strongest
/// there first (brightness times fall-off at the box's nearest point; nearer first on a tie),
/// at most `out.size()` (and `kMaxDrawPointLights`) of them. Returns how many were written;
/// `dropped`, when given, grows by the number that reached the box but did not fit.
std::size_t SelectPointLights(const WorldBox& box, std::span<const PointLightData> points, std::span<std::uint8_t> out,
                              std::size_t* dropped = nullptr);

/// @brief Whether any of `box` is inside the spot's range and its outer cone.
[[nodiscard]] bool SpotReaches(const SpotLightData& spot, const WorldBox& box);

/// @brief The lights of one draw call, as indices into the frame's SceneView lists.
struct LightSet {
  std::array<std::uint8_t, kMaxDrawPointLights> points{};
  std::array<std::uint8_t, SceneView::kMaxSpotLights> spots{};
  std::uint8_t pointCount = 0;
  std::uint8_t spotCount = 0;

  friend bool operator==(const LightSet& a, const LightSet& b) {
    if (a.pointCount != b.pointCount || a.spotCount != b.spotCount) return false;
    for (std::size_t i = 0; i < a.pointCount; ++i)
      if (a.points[i] != b.points[i]) return false;
    for (std::size_t i = 0; i < a.spotCount; ++i)
      if (a.spots[i] != b.spots[i]) return false;
    return true;
  }
};

/// @brief Which mesh a draw item uses: its shape, a capsule's rounded proportions, and the
/// tiles of a large box or plane (1, 1, 1 when it is drawn whole).
struct MeshKey {
  ShapeKind shape = ShapeKind::Box;
  int aspectTenths = 20;  // capsules only
  glm::ivec3 tiles{1};

  friend bool operator==(const MeshKey& a, const MeshKey& b) {
    return a.shape == b.shape && a.aspectTenths == b.aspectTenths && a.tiles == b.tiles;
  }
  friend bool operator<(const MeshKey& a, const MeshKey& b) {
    if (a.shape != b.shape) return a.shape < b.shape;
    if (a.aspectTenths != b.aspectTenths) return a.aspectTenths < b.aspectTenths;
    if (a.tiles.x != b.tiles.x) return a.tiles.x < b.tiles.x;
    if (a.tiles.y != b.tiles.y) return a.tiles.y < b.tiles.y;
    return a.tiles.z < b.tiles.z;
  }
  [[nodiscard]] bool Tiled() const { return tiles != glm::ivec3(1); }
  /// @brief Capsule proportions as the mesh is built for them.
  [[nodiscard]] float Aspect() const { return static_cast<float>(aspectTenths) / 10.f; }
};

/// @brief A tile edge is about this long; only sides longer than 1.5 tiles are cut.
inline constexpr float kTileEdge = 4.f;

/// @brief The mesh for `item`; opaque boxes and planes longer than 1.5 tile edges on a side
/// are tiled.
[[nodiscard]] MeshKey MeshKeyFor(const DrawItem& item);

struct DrawCall {
  const DrawItem* item = nullptr;
  MeshKey mesh;
  int firstIndex = 0;
  int indexCount = 0;    // 0: the whole mesh
  float distance = 0.f;  // from the eye to the nearest point drawn
  bool cullBackFaces = true;
  LightSet lights;
};

struct DrawListStats {
  std::size_t outsideView = 0;    // items and tiles skipped: outside the view
  std::size_t inFog = 0;          // skipped: beyond the fog's far distance
  std::size_t backFaces = 0;      // tiles skipped: facing away from the eye
  std::size_t droppedLights = 0;  // lamps that reached a call but did not fit in it
};

/// @brief The frame's draw calls; keeps its storage from frame to frame.
class DrawList {
 public:
  /// @brief Works the calls out for `view` (no calls without a camera).
  void Build(const SceneView& view, float fogDensity);

  /// @brief Front to back.
  [[nodiscard]] const std::vector<DrawCall>& opaque() const { return opaque_; }
  /// @brief Back to front (by their centres).
  [[nodiscard]] const std::vector<DrawCall>& blended() const { return blended_; }
  [[nodiscard]] const DrawListStats& stats() const { return stats_; }

 private:
  const std::vector<MeshTile>& TilesFor(const MeshKey& key);
  LightSet LightsFor(const SceneView& view, const WorldBox& box);

  std::vector<DrawCall> opaque_, blended_;
  std::map<MeshKey, std::vector<MeshTile>> tiles_;
  DrawListStats stats_;
};

}  // namespace engine
