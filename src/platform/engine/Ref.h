#pragma once
// Ref<T>: the weak handle every cross-object link uses. It reads as absent once its target
// has been removed by the engine (the destruction phase), so a stale link is never
// undefined behaviour; before that a destroyed-but-not-yet-removed target still answers.

#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit, so `ref = nullptr` reads naturally
  Ref(T* target) { Reset(target); }  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    if (target && target->IsAlive()) {
      ptr_ = target;
      token_ = target->Token();
    } else {
      ptr_ = nullptr;
      token_.reset();
    }
  }

  /// @brief The target, or nullptr once it has been removed (or was never set).
  [[nodiscard]] T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  template <class U>
  bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
