#pragma once
// Colliders, trigger volumes and the character mover. Triggers report the first frame of
// each overlap (OnTriggerEnter on both objects); static colliders are the level geometry the
// mover slides along and the navigation mesh is built from.
//
// The physics keeps every enabled collider's world shape in a spatial grid, so a ray, a mover
// step or a moving trigger looks only at what is near it. A shape is worked out again when
// its object (or a parent) moves, turns or scales. A collider's own settings (centre, size,
// radius, isTrigger, isStatic) are read when it begins to take part (at the first physics
// query after it is enabled) and again on SettingsChanged(); change them while it takes part
// and call that, as the physics does not watch plain fields.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/CharacterMover.h"
#include "platform/engine/Component.h"

namespace engine {

class Engine;
struct WorldShape;

/// @brief How a static collider feeds the navigation mesh.
enum class NavArea { Auto, Walkable, Obstacle, None };

/// @brief The volume a collider class has; a plain Collider has none.
enum class ColliderShape : std::uint8_t { None, Box, Sphere };

class Collider : public Component {
 public:
  Collider() = default;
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
  [[nodiscard]] ColliderShape Shape() const { return shape_; }
  /// @brief After changing centre, size, radius, isTrigger or isStatic while enabled: the
  /// physics reads them again before its next query.
  void SettingsChanged();

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}

 private:
  friend class Physics;
  ColliderShape shape_ = ColliderShape::None;
  std::uint32_t body_ = kNoBody;  // the physics' record while enabled
  static constexpr std::uint32_t kNoBody = 0xffffffffu;
};

/// @brief An oriented box: `size` in local units, scaled and rotated with its object.
class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  glm::vec3 size{1.f};
  [[nodiscard]] std::pair<glm::vec3, glm::vec3> Bounds() const override;
  /// @brief World half-extents along the object's axes.
  [[nodiscard]] glm::vec3 WorldHalfExtents() const;
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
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
  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void Register(Collider* c);
  void Unregister(Collider* c);
  /// @brief Drops every record of a component that is being removed.
  void Forget(Component* c);
  /// @brief Trigger phase: OnTriggerEnter for every overlap that began this frame.
  void TriggerPhase();
  [[nodiscard]] static bool Overlaps(const Collider& a, const Collider& b);
  /// @brief Nearest hit along a ray within maxDistance; triggers only when asked. Of hits at
  /// the same distance, the collider enabled first.
  [[nodiscard]] std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, bool includeTriggers = false,
                                                  const SceneObject* ignore = nullptr) const;
  /// @brief A static box near a place, with its world shape and bounds as they are now.
  struct NearBox {
    const BoxCollider* box;
    const WorldShape* shape;  // valid until the next change to the physics
    std::pair<glm::vec3, glm::vec3> bounds;
  };
  /// @brief Enabled static solid boxes whose bounds may touch `lo`..`hi`, in the order they
  /// were enabled (the character mover's walls); more may come back than touch, never fewer.
  [[nodiscard]] std::vector<NearBox> StaticBoxesNear(const glm::vec3& lo, const glm::vec3& hi) const;
  /// @brief Enabled colliders, in the order they were enabled.
  [[nodiscard]] const std::vector<Collider*>& Colliders() const;
  /// @brief Changes whenever a collider is enabled, disabled, moved (with its object or a
  /// parent) or announces new settings: equal numbers mean every query answers as before.
  [[nodiscard]] std::uint64_t Version() const;

 private:
  friend class SceneObject;
  friend class Collider;
  struct World;
  /// The object (or a parent) moved, turned or scaled: its colliders' shapes are out of date.
  void ObjectMoved(const SceneObject& object);
  void Reread(Collider& c);

  Engine& engine_;
  std::unique_ptr<World> world_;
};

}  // namespace engine
