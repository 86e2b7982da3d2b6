#pragma once
// Colliders, trigger volumes and the character mover. Triggers report the first frame of
// each overlap (OnTriggerEnter on both objects); static colliders are the level geometry the
// mover slides along and the navigation mesh is built from.

#include <glm/glm.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class Engine;

/// @brief How a static collider feeds the navigation mesh.
enum class NavArea { Auto, Walkable, Obstacle, None };

class Collider : public Component {
 public:
  bool isTrigger = false;
  /// Level geometry: never moves, never triggers against other static colliders.
  bool isStatic = false;
  /// Auto: static solid colliders are obstacles; triggers and moving ones are ignored.
  std::string navArea = "auto";
  glm::vec3 center{0.f};

  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] NavArea Area() const;
  /// @brief World-space axis-aligned bounds (a plain Collider has no volume: its centre).
  [[nodiscard]] virtual std::pair<glm::vec3, glm::vec3> Bounds() const;
  [[nodiscard]] glm::vec3 WorldCenter() const;
};

/// @brief An oriented box: `size` in local units, scaled and rotated with its object.
class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1.f};
  [[nodiscard]] std::pair<glm::vec3, glm::vec3> Bounds() const override;
  /// @brief World half-extents along the object's axes.
  [[nodiscard]] glm::vec3 WorldHalfExtents() const;
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  [[nodiscard]] std::pair<glm::vec3, glm::vec3> Bounds() const override;
  [[nodiscard]] float WorldRadius() const;
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.f};
  float distance = 0.f;
};

class Physics {
 public:
  explicit Physics(Engine& engine) : engine_(engine) {}
  void Register(Collider* c);
  void Unregister(Collider* c);
  /// @brief Drops every record of a component that is being removed.
  void Forget(Component* c);
  /// @brief Trigger phase: OnTriggerEnter for every overlap that began this frame.
  void TriggerPhase();
  [[nodiscard]] static bool Overlaps(const Collider& a, const Collider& b);
  /// @brief Nearest hit along a ray within maxDistance; triggers only when asked.
  [[nodiscard]] std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, bool includeTriggers = false,
                                                  const SceneObject* ignore = nullptr) const;
  [[nodiscard]] const std::vector<Collider*>& Colliders() const { return colliders_; }

 private:
  Engine& engine_;
  std::vector<Collider*> colliders_;                       // enabled colliders, registration order
  std::set<std::pair<std::uint64_t, std::uint64_t>> overlapping_;  // (trigger serial, other serial)
};

/// @brief Moves its object like a walking body: an upright cylinder that slides along the
/// static solid colliders instead of passing through them.
class CharacterMover final : public Component {
 public:
  float radius = 0.3f;
  float height = 1.8f;
  /// @brief Moves by `delta` (world), sliding along walls; returns the distance actually moved.
  float Move(const glm::vec3& delta);
};

}  // namespace engine
