// Scene navigation: builds the scene's mesh from its static box colliders at load, and moves
// NavAgents along mesh paths in the late-update phase (scaled time, so they stand still while
// the game is paused).
#include "platform/engine/Navigation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "BuildConfig.h"
#include "platform/engine/Angles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NavMeshCache.h"
#include "platform/engine/Physics.h"

namespace engine {

namespace {

constexpr float kArriveTolerance = 0.05f;  // "on the destination" for a zero stopping distance
constexpr float kReplanMove = 0.1f;        // destination moves smaller than this wait for the timer
constexpr float kReplanInterval = 0.25f;   // scaled seconds between re-plans of a moving agent
constexpr float kSameDestination = 1e-3f;
// Wider than the path query's own search, so an agent dropped a little off the mesh still finds it.
const glm::vec3 kOffMeshSearch{5.f, 10.f, 5.f};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Distance along the unit direction `dir` from `p` to where the ray first enters the sphere
// (g, r); nullopt when it never does.
std::optional<float> FirstEntry(const glm::vec3& p, const glm::vec3& dir, const glm::vec3& g, float r) {
  const glm::vec3 m = p - g;
  const float b = glm::dot(m, dir);
  const float c = glm::dot(m, m) - r * r;
  if (c <= 0.f) return 0.f;
  const float disc = b * b - c;
  if (disc < 0.f) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0.f) return std::nullopt;
  return t;
}

}  // namespace

// --- Navigation ---

Navigation::Navigation(Engine& engine) : engine_(engine) {}

void Navigation::RebuildFromScene() {
  std::vector<NavBox> boxes;
  bool anyWalkable = false;
  for (const auto& owned : engine_.AllObjects()) {
    const SceneObject* object = owned.get();
    if (!object || !object->IsAttached() || !object->IsAlive() || object->IsTemplate() ||
        !object->ActiveInHierarchy()) {
      continue;
    }
    for (const BoxCollider* box : object->GetComponents<BoxCollider>()) {
      if (!box->IsAlive() || !box->enabled()) continue;
      const NavArea area = box->Area();
      if (area != NavArea::Walkable && area != NavArea::Obstacle) continue;
      NavBox nav;
      nav.center = box->WorldCenter();
      nav.halfExtents = glm::abs(box->size * object->LossyScale()) * 0.5f;
      nav.rotation = object->Rotation();
      nav.walkable = area == NavArea::Walkable;
      anyWalkable = anyWalkable || nav.walkable;
      boxes.push_back(nav);
    }
  }
  if (!anyWalkable) {
    // Menus and other floorless scenes simply have no mesh.
    mesh_.Clear();
    return;
  }
  std::string error;
  std::vector<unsigned char> tile;
  if (!MakeTile(boxes, tile, error) || !mesh_.LoadTile(tile, &error)) {
    // The old mesh belongs to whatever the scene was before; agents must not walk on it.
    mesh_.Clear();
    engine_.log().Error(
        fmt::format("navigation mesh for scene '{}' was not built: {}", engine_.scenes().ActiveSceneName(), error));
  }
}

bool Navigation::TakeKept(const NavMeshCache& cache, const NavMeshCache::Key& key, const std::vector<NavBox>& boxes,
                          std::vector<unsigned char>& tile, std::string& problem) const {
  auto kept = cache.Read(key, problem);
  if (!kept) return false;
  // A kept tile loads only if Detour takes it; anything else is built anew.
  NavMesh probe;
  if (!probe.LoadTile(*kept, &problem)) return false;
#if HV_CHECKED_CACHES
  std::vector<unsigned char> fresh;
  std::string error;
  if (NavMesh::BuildTile(boxes, settings, fresh, &error) && fresh != *kept) {
    std::fprintf(stderr, "navigation mesh cache %s: the kept tile differs from a fresh build of the same inputs\n",
                 cache.FileFor(key).c_str());
    std::abort();
  }
#else
  (void)boxes;
#endif
  tile = std::move(*kept);
  return true;
}

bool Navigation::MakeTile(const std::vector<NavBox>& boxes, std::vector<unsigned char>& tile, std::string& error) {
  const std::filesystem::path& dir = engine_.config().cacheDir;
  const std::filesystem::path& baked = engine_.config().bakedDir;
  if (dir.empty() && baked.empty()) return NavMesh::BuildTile(boxes, settings, tile, &error);
  const NavMeshCache::Key key = NavMeshCache::KeyOf(boxes, settings);
  std::string problem;
  // The tiles baked with the game serve a first run; a scene changed since (other inputs,
  // so another file name) is not among them and is built as before.
  if (!baked.empty()) {
    const NavMeshCache shipped(baked);
    if (TakeKept(shipped, key, boxes, tile, problem)) return true;
    if (!problem.empty())
      engine_.log().Warning(fmt::format("navigation mesh {}: {}", shipped.FileFor(key).string(), problem));
    problem.clear();
  }
  if (dir.empty()) return NavMesh::BuildTile(boxes, settings, tile, &error);
  const NavMeshCache cache(dir);
  if (TakeKept(cache, key, boxes, tile, problem)) return true;
  if (!problem.empty())
    engine_.log().Warning(fmt::format("navigation mesh cache {}: {}; building the mesh anew", cache.FileFor(key).string(), problem));
  if (!NavMesh::BuildTile(boxes, settings, tile, &error)) return false;
  const WriteOutcome wrote = cache.Write(key, tile);
  if (!wrote.ok() && !cacheWriteWarned_) {
    cacheWriteWarned_ = true;
    engine_.log().Warning(fmt::format("navigation mesh cache: {}; meshes are built at every load", wrote.error));
  }
  return true;
}

// --- NavAgent ---

void NavAgent::SetDestination(const glm::vec3& target) {
  if (!Finite(target)) return;  // nothing sensible to walk to; keep the previous goal
  destination_ = target;
  hasDestination_ = true;
  dirty_ = true;
}

float NavAgent::RemainingDistance() const {
  if (corners_.empty()) return 0.f;
  glm::vec3 p = sceneObject().Position();
  float total = 0.f;
  for (std::size_t i = next_; i < corners_.size(); ++i) {
    total += glm::distance(p, corners_[i]);
    p = corners_[i];
  }
  return total;
}

void NavAgent::Warp(const glm::vec3& position) {
  glm::vec3 target = position;
  if (auto onMesh = engine().navigation().Mesh().ClosestPoint(position)) target = *onMesh;
  sceneObject().SetPosition(target);
  corners_.clear();
  next_ = 0;
  velocity_ = glm::vec3(0.f);
  planned_ = false;
  dirty_ = false;
}

bool NavAgent::WantsReplan(const glm::vec3& position) const {
  if (!planned_) return true;
  const float moved = glm::distance(destination_, plannedFor_);
  if (moved > kReplanMove) return true;
  if (corners_.empty()) {
    // Finished: only worth a new plan if there is somewhere new to go.
    if (glm::distance(position, destination_) <= std::max(stoppingDistance, kArriveTolerance)) return false;
    return moved > kSameDestination || glm::distance(position, pathEnd_) > kReplanMove;
  }
  return sincePlan_ >= kReplanInterval;
}

void NavAgent::Plan(const NavMesh& mesh) {
  planned_ = true;
  dirty_ = false;
  sincePlan_ = 0.f;
  plannedFor_ = destination_;
  corners_.clear();
  next_ = 0;
  complete_ = false;

  SceneObject& object = sceneObject();
  glm::vec3 position = object.Position();
  bool found = mesh.FindPath(position, destination_, corners_, &complete_);
  if (!found) {
    // Off the mesh: step onto its nearest point once and try again from there.
    if (auto onMesh = mesh.ClosestPoint(position, kOffMeshSearch)) {
      position = *onMesh;
      object.SetPosition(position);
      found = mesh.FindPath(position, destination_, corners_, &complete_);
    }
  }
  if (!found) {
    // The destination is what lies off the mesh: head for the nearest point to it instead.
    if (auto aim = mesh.ClosestPoint(destination_, kOffMeshSearch)) {
      found = mesh.FindPath(position, *aim, corners_, &complete_);
    }
  }
  if (!found || corners_.empty()) {
    corners_.clear();
    complete_ = false;
    pathEnd_ = position;
    return;
  }
  pathEnd_ = corners_.back();
  // The first corner is the agent's own spot on the mesh: its feet go there (height included).
  object.SetPosition(corners_.front());
  next_ = 1;
  if (next_ >= corners_.size()) corners_.clear();
}

void NavAgent::Follow(float dt) {
  SceneObject& object = sceneObject();
  const glm::vec3 start = object.Position();
  glm::vec3 position = start;
  // A complete path ends on the destination's spot on the mesh; a partial one never gets there.
  const glm::vec3 goal = complete_ && !corners_.empty() ? corners_.back() : destination_;
  const float arriveRadius = std::max(stoppingDistance, kArriveTolerance);

  bool done = glm::distance(position, goal) <= arriveRadius;
  float budget = std::max(speed, 0.f) * dt;
  while (!done && budget > 0.f && next_ < corners_.size()) {
    const glm::vec3 corner = corners_[next_];
    const glm::vec3 segment = corner - position;
    const float length = glm::length(segment);
    if (length < 1e-5f) {
      position = corner;
      ++next_;
      continue;
    }
    const glm::vec3 dir = segment / length;
    float step = std::min(budget, length);
    if (stoppingDistance > 0.f) {
      // Stop exactly where the stopping distance is first reached, even mid-segment.
      if (auto entry = FirstEntry(position, dir, goal, stoppingDistance); entry && *entry <= step) {
        step = *entry;
        done = true;
      }
    }
    budget -= step;
    if (!done && step >= length) {
      position = corner;
      ++next_;
    } else {
      position += dir * step;
    }
  }
  if (done || next_ >= corners_.size() || glm::distance(position, goal) <= arriveRadius) {
    corners_.clear();
    next_ = 0;
  }

  const glm::vec3 moved = position - start;
  if (moved == glm::vec3(0.f)) return;
  object.SetPosition(position);
  velocity_ = dt > 0.f ? moved / dt : glm::vec3(0.f);

  if (updateRotation) {
    const glm::vec3 flat{moved.x, 0.f, moved.z};
    if (glm::length(flat) > 1e-6f) {
      const glm::vec3 forward = object.Forward();
      const float current = std::abs(forward.x) + std::abs(forward.z) > 1e-6f ? YawOf(forward) : 0.f;
      const float maxTurn = std::max(angularSpeed, 0.f) * dt;
      const float turn = std::clamp(WrapDegrees(YawOf(flat) - current), -maxTurn, maxTurn);
      object.SetRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0.f, 1.f, 0.f)));
    }
  }
}

void NavAgent::EngineLateUpdate() {
  const float dt = engine().time().deltaTime();
  velocity_ = glm::vec3(0.f);
  // Paused: no planning either, since a plan may put the agent's feet on the mesh.
  if (dt <= 0.f || !hasDestination_) return;
  sincePlan_ += dt;
  const NavMesh& mesh = engine().navigation().Mesh();
  if (!mesh.IsBuilt()) return;

  if (dirty_) {
    if (WantsReplan(sceneObject().Position())) {
      Plan(mesh);
    } else if (corners_.empty()) {
      dirty_ = false;  // nowhere new to go
    }
  }
  if (!corners_.empty()) Follow(dt);
}

}  // namespace engine
