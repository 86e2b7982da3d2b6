#pragma once
// Navigation: the scene's mesh, rebuilt at every scene load from the static colliders (or
// taken from the engine's cache folder when those are unchanged), and agents that follow its
// paths in the late-update phase.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/NavMesh.h"
#include "platform/engine/NavMeshCache.h"

namespace engine {

class Engine;

class Navigation {
 public:
  explicit Navigation(Engine& engine);
  /// @brief Rebuilds the mesh from the scene's walkable floors and obstacles (after a scene load).
  void RebuildFromScene();
  [[nodiscard]] const NavMesh& Mesh() const { return mesh_; }
  [[nodiscard]] NavMesh& Mesh() { return mesh_; }
  NavBuildSettings settings;

 private:
  /// The tile for `boxes`: from the cache when it holds one, else built (and kept there).
  bool MakeTile(const std::vector<NavBox>& boxes, std::vector<unsigned char>& tile, std::string& error);
  // The tile `cache` keeps for `key`, when Detour takes it; `problem` says why a file there was not used.
  bool TakeKept(const NavMeshCache& cache, const NavMeshCache::Key& key, const std::vector<NavBox>& boxes,
                std::vector<unsigned char>& tile, std::string& problem) const;

  Engine& engine_;
  NavMesh mesh_;
  bool cacheWriteWarned_ = false;  // an unwritable cache folder is told once per run
};

/// @brief Walks its object along mesh paths towards `destination` at `speed`, stopping
/// `stoppingDistance` short; faces its direction of travel.
class NavAgent final : public Component {
 public:
  NavAgent() { wantsLateUpdate_ = true; }
  float speed = 3.5f;
  float stoppingDistance = 0.f;
  float angularSpeed = 360.f;  // degrees per second
  bool updateRotation = true;

  void SetDestination(const glm::vec3& target);
  [[nodiscard]] glm::vec3 Destination() const { return destination_; }
  [[nodiscard]] bool HasPath() const { return !corners_.empty(); }
  [[nodiscard]] float RemainingDistance() const;
  [[nodiscard]] glm::vec3 Velocity() const { return velocity_; }
  void Warp(const glm::vec3& position);

 protected:
  void EngineLateUpdate() override;

 private:
  [[nodiscard]] bool WantsReplan(const glm::vec3& position) const;
  void Plan(const NavMesh& mesh);
  void Follow(float dt);

  glm::vec3 destination_{0.f};
  bool hasDestination_ = false;
  bool dirty_ = false;
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;
  glm::vec3 velocity_{0.f};
  // What the last plan was made for, so repeated SetDestination calls stay cheap.
  bool planned_ = false;
  bool complete_ = false;         // the last plan reached the destination's polygon
  glm::vec3 plannedFor_{0.f};     // destination at the last plan
  glm::vec3 pathEnd_{0.f};        // last corner of the last plan
  float sincePlan_ = 0.f;         // scaled seconds since the last plan
};

}  // namespace engine
