#pragma once
// Component: behaviour attached to a SceneObject. The engine calls the lifecycle hooks below
// in the fixed order of the frame (see Engine.h); components never call them on each other.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/FrameTask.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class Collider;
class Engine;
struct TypeInfo;

/// @brief A number unique to the class T (its address), for tables kept per class.
template <class T>
const void* ClassKey() {
  static const char key = 0;
  return &key;
}

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // --- Lifecycle (called by the engine only) ---
  /// Once, when the component is created: scene build, AddComponent, Instantiate.
  virtual void Awake() {}
  /// Each time the component becomes enabled on an active object (also right after Awake).
  virtual void OnEnable() {}
  /// Once, in the Start phase of the first frame in which it is enabled, before its first Update.
  virtual void Start() {}
  /// Every frame (Update phase) while enabled on an active object, after it has started.
  virtual void Update() {}
  /// Each time it stops being enabled on an active object; also before OnDestroy.
  virtual void OnDisable() {}
  /// Once, in the destruction phase (or when its scene is unloaded). What this or OnDisable
  /// creates under or attaches to a dying object is removed with it; nothing enables it again.
  virtual void OnDestroy() {}
  /// Trigger phase: a collider began to overlap a trigger volume of this object, or this
  /// object's collider began to overlap `other`'s trigger volume. Never at time scale 0.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  /// When the application gains or loses focus; lost too when a full-screen overlay (an ad)
  /// opens, and gained in the first frame after it closes (see Engine.h, phase 1c).
  virtual void OnApplicationFocus(bool focused) { (void)focused; }

  [[nodiscard]] SceneObject& sceneObject() const { return *object_; }
  [[nodiscard]] Engine& engine() const { return object_->GetEngine(); }
  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// @brief Enabled, on an active object, and created: what Update and tasks require.
  [[nodiscard]] bool isActiveAndEnabled() const { return activeAndEnabled_; }
  [[nodiscard]] bool HasStarted() const { return started_; }
  /// @brief Registered type, or nullptr for a class the registry does not know.
  [[nodiscard]] const TypeInfo* Type() const { return type_; }
  [[nodiscard]] std::string TypeName() const;

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    return object_->GetComponent<T>();
  }

  // --- Frame tasks ---
  /// @brief Runs `task` now up to its first wait, then once per frame as its waits allow.
  TaskHandle StartTask(FrameTask task);
  void StopTask(TaskHandle handle);
  void StopAllTasks();

  // --- Delayed calls by operation name (scaled time) ---
  /// @brief Calls the registered operation `op` after `delay` seconds, in the delayed-call phase.
  /// An operation that takes an argument is refused with a warning: there is none to pass.
  void Invoke(std::string_view op, float delay);
  void CancelInvoke(std::string_view op);
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking(std::string_view op) const;

 protected:
  /// @brief Engine-owned components (navigation agents, audio) opt into the late-update phase.
  virtual void EngineLateUpdate() {}
  bool wantsLateUpdate_ = false;

 private:
  friend class Engine;
  friend class SceneObject;
  template <class T>
  friend T* ComponentAs(Component& c);
  /// Sets the registered type; when it is this object's own class, casts remember per class.
  void AssignType(const TypeInfo* type);
  /// What casts to the class with `key` gave for this object's class: 1 a T, 0 not, -1 unknown.
  [[nodiscard]] int KnownKind(const void* key) const;
  void RememberKind(const void* key, bool isA) const;

  // The engine's tasks and delayed calls of this component that have not ended: at zero,
  // stopping or cancelling them all is nothing to look for (a scene unload stops thousands).
  std::uint32_t liveTimers_ = 0;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool typeExact_ = false;  // type_ describes this object's own class, not a base of it
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  std::int64_t updateSlot_ = -1;  // index in the engine's update list, -1 when not in it
  std::uint64_t startEligibleFrame_ = 0;
};

template <class T>
T* ComponentAs(Component& c) {
  if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
    // Every object of one class answers alike: the cast is worked out once per class.
    const void* key = ClassKey<T>();
    switch (c.KnownKind(key)) {
      case 1: return static_cast<T*>(&c);
      case 0: return nullptr;
      default: break;
    }
    T* t = dynamic_cast<T*>(&c);
    c.RememberKind(key, t != nullptr);
    return t;
  } else {
    return dynamic_cast<T*>(&c);
  }
}

}  // namespace engine
