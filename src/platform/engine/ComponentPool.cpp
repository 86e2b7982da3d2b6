// Size-class pool for components: 16-byte classes up to kMaxPooled, 64 KiB chunks.
#include "platform/engine/ComponentPool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine::component_pool {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  std::byte* bump = nullptr;
  std::byte* end = nullptr;
};

// Engines may live on different threads (tests, tools), so the pool is locked; allocation is
// rare next to the per-frame walk the pool exists for.
struct Pool {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;
  std::vector<std::unique_ptr<std::byte[]>> chunks;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: components may outlive static destruction order
  return *pool;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBypass = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBypass = true;
#else
constexpr bool kBypass = false;
#endif
#else
constexpr bool kBypass = false;
#endif

}  // namespace

void* Allocate(std::size_t size) {
  if (kBypass || size == 0 || size > kMaxPooled) return ::operator new(size);
  const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
  const std::size_t blockBytes = (cls + 1) * kGranule;
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  SizeClass& sc = pool.classes[cls];
  if (sc.free) {
    FreeBlock* b = sc.free;
    sc.free = b->next;
    return b;
  }
  if (sc.bump == nullptr || sc.bump + blockBytes > sc.end) {
    // operator new[] of std::byte is aligned for any fundamental type (16 bytes here).
    pool.chunks.push_back(std::make_unique<std::byte[]>(kChunkBytes));
    sc.bump = pool.chunks.back().get();
    sc.end = sc.bump + kChunkBytes;
  }
  void* out = sc.bump;
  sc.bump += blockBytes;
  return out;
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (kBypass || size == 0 || size > kMaxPooled) {
    ::operator delete(block);
    return;
  }
  const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mutex);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = pool.classes[cls].free;
  pool.classes[cls].free = b;
}

}  // namespace engine::component_pool
