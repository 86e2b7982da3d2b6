#pragma once
// Storage for components. The frame walks every component in creation order; when each one
// is a separate heap block between object names, transforms and lists, that walk is a chain
// of cache misses. The pool hands out blocks of one size class from contiguous chunks, so
// components created together lie together. Freed blocks are reused, never returned.
// Sanitizer builds bypass it so that use-after-free of a component is still caught.

#include <cstddef>

namespace engine::component_pool {

/// @brief A block of at least `size` bytes, 16-byte aligned.
[[nodiscard]] void* Allocate(std::size_t size);
/// @brief Returns a block from Allocate; `size` is the size asked for.
void Free(void* block, std::size_t size) noexcept;

}  // namespace engine::component_pool
