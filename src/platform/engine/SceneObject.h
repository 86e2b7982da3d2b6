#pragma once
// SceneObject: a node of the scene graph (name, tag, active flag, transform, children,
// components). The engine owns every object; everything else holds Ref<SceneObject>.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {

class Component;
class Engine;

/// @brief `c` as a T, or nullptr; the answer is worked out once per class (see Component.h).
template <class T>
T* ComponentAs(Component& c);

class SceneObject final : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  [[nodiscard]] Engine& GetEngine() const { return *engine_; }
  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  /// @brief The object's own flag; the object takes part only if all parents are active too.
  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// @brief Shows or hides the object; enables/disables the components below it (OnEnable/OnDisable).
  void SetActive(bool active);

  // Transform. Local values are relative to the parent; world values are computed when first
  // asked for and kept until this object or a parent changes its local values or its parent.
  [[nodiscard]] glm::vec3 LocalPosition() const { return localPosition_; }
  [[nodiscard]] glm::quat LocalRotation() const { return localRotation_; }
  [[nodiscard]] glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    WorldChanged();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    WorldChanged();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    WorldChanged();
  }
  [[nodiscard]] glm::vec3 Position() const;
  [[nodiscard]] glm::quat Rotation() const;
  [[nodiscard]] glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  [[nodiscard]] glm::mat4 LocalToWorld() const;
  [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  /// @brief Unit axes in world space; forward is +Z, up +Y, right +X.
  [[nodiscard]] glm::vec3 Forward() const;
  [[nodiscard]] glm::vec3 Up() const;
  [[nodiscard]] glm::vec3 Right() const;
  /// @brief Turns the object by `degrees` about its own local axis.
  void RotateLocal(const glm::vec3& axis, float degrees);

  // Hierarchy.
  [[nodiscard]] SceneObject* Parent() const { return parent_; }
  /// @brief Re-parents; with keepWorldPose the world position and rotation stay as they were.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  [[nodiscard]] const std::vector<SceneObject*>& Children() const { return children_; }
  [[nodiscard]] std::size_t ChildCount() const { return children_.size(); }
  [[nodiscard]] SceneObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  [[nodiscard]] SceneObject* Root();
  [[nodiscard]] bool IsDescendantOf(const SceneObject* ancestor) const;
  /// @brief Path lookup below this object, "LightFixture/demoSwitchLightBulb"; inactive objects count.
  [[nodiscard]] SceneObject* Find(std::string_view path) const;
  /// @brief "Root/Child/Grandchild", for messages.
  [[nodiscard]] std::string Path() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponentInstance(std::move(c));
    return raw;
  }
  /// @brief Takes ownership; on an attached object the component is created at once (Awake, OnEnable).
  Component* AddComponentInstance(std::unique_ptr<Component> c);
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(*c); t && t->IsAlive()) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(*c)) out.push_back(t);
    return out;
  }
  /// @brief First T on this object or below, depth first; inactive objects only when asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// @brief Component by registered type name (or a base type's name).
  [[nodiscard]] Component* GetComponentByTypeName(std::string_view typeName) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// @brief Calls the no-argument operation `op` on every component that has one; none is fine.
  void SendMessage(std::string_view op);

  /// @brief Objects kept only to be copied (scene prefabs): outside queries, updates and lifecycle.
  [[nodiscard]] bool IsTemplate() const { return isTemplate_; }
  [[nodiscard]] bool IsAttached() const { return attached_; }
  [[nodiscard]] bool SurvivesSceneLoad() const { return survivesLoad_; }

 private:
  friend class Engine;
  friend class Physics;
  void RefreshActive(bool parentActive);
  /// Forgets the kept world values of this object and everything below it, and tells the
  /// physics that the colliders there have moved.
  void WorldChanged();

  // Which kept world values are up to date. A value of a child is only ever computed from the
  // same parent's values, so when none of an object's are up to date none below it are either.
  enum WorldValue : std::uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kScale = 8, kInverse = 16 };

  // What loading, activating and removing read of every object comes first, next to the
  // life token and flags: a scene of thousands of objects is walked one cache line or two an
  // object. The transform follows: the local values with the world position and scale kept
  // from them (64 bytes), then the world matrix, so that moving an object and working out its
  // colliders' shapes again reads one line or two more. What is seldom asked (the world
  // rotation, the inverse matrix) and the name come last.
  Engine* engine_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint32_t firstBody_ = kNoBody;  // the physics' record of this object's first enabled collider
  std::vector<SceneObject*>* tagList_ = nullptr;  // the engine's list of its tag, while in it
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool attached_ = false;
  bool isTemplate_ = false;
  bool survivesLoad_ = false;
  mutable std::uint8_t worldValid_ = 0;  // WorldValue bits
  glm::vec3 localPosition_{0.f};
  glm::vec3 localScale_{1.f};
  mutable glm::vec3 worldPosition_{0.f};
  mutable glm::vec3 lossyScale_{1.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  mutable glm::mat4 localToWorld_{1.f};
  mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable glm::mat4 worldToLocal_{1.f};
  std::string tag_ = "Untagged";
  std::string name_;
  static constexpr std::uint32_t kNoBody = 0xffffffffu;
};

}  // namespace engine
