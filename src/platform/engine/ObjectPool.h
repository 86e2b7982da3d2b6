#pragma once
// Storage for scene objects, components and their life tokens. Loading, activating and
// removing a scene walk every object and component; when each one is a separate heap block
// between names, lists and strings, those walks are chains of cache misses, and past a few
// thousand objects chains of address-translation misses too. The pool hands out blocks of
// one size class from contiguous chunks, so what is created together lies together, and it
// takes its chunks from large slabs that the system is asked to back with large pages (a
// hint; without them the slabs are plain memory). Freed blocks are reused, never returned.
// Sanitizer builds bypass it so that use-after-free is still caught. The C heap's policy for
// everything else the engine allocates is set here too (KeepHeapPages).

#include <cstddef>

namespace engine::object_pool {

/// @brief A block of at least `size` bytes, 16-byte aligned.
[[nodiscard]] void* Allocate(std::size_t size);
/// @brief Returns a block from Allocate; `size` is the size asked for.
void Free(void* block, std::size_t size) noexcept;

/// @brief Once per process (later calls do nothing): the C heap keeps the memory it frees for
/// the next allocation and serves large blocks from itself too, instead of mapping each
/// large block anew and handing freed memory back to the system. Unloading a scene and
/// loading the next then reuse the same pages. Otherwise every page of a large list (the
/// physics' records, the engine's lists, a removal's working lists) is touched afresh at each
/// load, one trap to the system per page, which on a virtual machine costs more than the work
/// done on the page. Memory in use stays at its peak, as a game's does.
void KeepHeapPages();

/// @brief A standard allocator over the pool (for the life tokens' shared blocks).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor): rebinding
  [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::object_pool
