#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// @brief One box of level geometry fed to the mesh builder.
/// Walkable boxes are floors (their top face is walked on); the others are obstacles (walls,
/// furniture) that cut holes in the floor. An obstacle's own top is never walkable.
struct NavBox {
  glm::vec3 center{0.f};
  glm::vec3 halfExtents{0.5f};
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};
  bool walkable = false;
};

/// @brief Voxel and agent sizes for a build, in metres and degrees.
struct NavBuildSettings {
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.25f;
  float agentMaxSlope = 45.f;
};

/// @brief A single-tile navigation mesh with path, reachability and surface-move queries.
/// Queries on one mesh may come from several threads: they share one search state, so they
/// are serialised internally. A moved-from mesh is empty and answers every query as "no mesh".
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// @brief Builds the mesh from `boxes`. On failure returns false, fills `error` and keeps the old mesh.
  bool Build(const std::vector<NavBox>& boxes, const NavBuildSettings& settings, std::string* error = nullptr);
  /// @brief The finished Detour tile for `boxes`, without touching any mesh: the same bytes
  /// for the same boxes and settings, so they may be kept and loaded later. False with `error`.
  static bool BuildTile(const std::vector<NavBox>& boxes, const NavBuildSettings& settings,
                        std::vector<unsigned char>& tile, std::string* error = nullptr);
  /// @brief Replaces the mesh with one made from tile bytes of BuildTile. On failure returns
  /// false, fills `error` and keeps the old mesh.
  bool LoadTile(std::span<const unsigned char> tile, std::string* error = nullptr);
  /// @brief Drops the mesh; queries then fail until the next successful Build.
  void Clear();
  [[nodiscard]] bool IsBuilt() const;

  /// @brief Nearest point on the mesh within the search half-extents; nullopt when none.
  [[nodiscard]] std::optional<glm::vec3> ClosestPoint(const glm::vec3& p,
                                                      const glm::vec3& searchHalfExtents = {2.f, 4.f, 2.f}) const;
  /// @brief Corner points from `from` (projected on the mesh) to `to`, or to the nearest reachable point to it.
  /// Returns false when start or end is off the mesh; `complete` says whether the end polygon is reached.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                bool* complete = nullptr) const;
  /// @brief True when a complete path leads from `from` to a point within `tolerance` (horizontal) of `to`.
  [[nodiscard]] bool IsReachable(const glm::vec3& from, const glm::vec3& to, float tolerance = 0.5f) const;
  /// @brief Moves from `from` towards `to` on the mesh surface, sliding along its edges; `from` when off the mesh.
  [[nodiscard]] glm::vec3 MoveAlongSurface(const glm::vec3& from, const glm::vec3& to) const;
  /// @brief Detail-mesh triangles (three points each), for debug drawing.
  [[nodiscard]] std::vector<glm::vec3> DebugTriangles() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
