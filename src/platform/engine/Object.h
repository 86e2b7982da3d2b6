#pragma once
// Base of everything a Ref can point at: scene objects and components. An object owns a
// life token; refs share the token, so reading a destroyed target is a flag test, never a
// dangling pointer.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/ObjectPool.h"

namespace engine {

/// @brief Shared flag that outlives its object; false once the object is gone.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : token_(std::allocate_shared<LifeToken>(object_pool::Allocator<LifeToken>())) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }

  // Objects, components and their tokens come from the object pool (see ObjectPool.h); the
  // virtual destructor makes the sized delete receive the most derived size.
  static void* operator new(std::size_t size) { return object_pool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { object_pool::Free(block, size); }

  /// @brief False once the engine has removed the object (destruction phase), true before.
  [[nodiscard]] bool IsAlive() const { return alive_; }
  /// @brief True from the Destroy request until removal; the object still answers meanwhile.
  [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested_; }
  [[nodiscard]] const std::shared_ptr<LifeToken>& Token() const { return token_; }
  /// @brief Unique, increasing creation serial: the "creation order" of the frame's phases.
  [[nodiscard]] std::uint64_t Serial() const { return serial_; }

 protected:
  friend class Engine;
  std::shared_ptr<LifeToken> token_;
  std::uint64_t serial_ = 0;
  bool destroyRequested_ = false;
  bool removing_ = false;  // taken into a removal that is running its callbacks; never enabled again
  // The token's flag, kept here too: the engine's walks over thousands of objects ask the
  // object itself, which they read anyway, instead of a token elsewhere in memory.
  bool alive_ = true;

  /// Removed: refs and the object itself read absent from now on.
  void MarkRemoved() {
    alive_ = false;
    token_->alive = false;
  }
};

}  // namespace engine
