// Size-class pool: 16-byte classes up to kMaxPooled, 64 KiB chunks cut from 2 MiB slabs.
#include "platform/engine/ObjectPool.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::object_pool {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kSlabBytes = 2 * 1024 * 1024;  // one large page where the system has them
// Slabs kept in small pages: a large page is cleared whole at its first touch, which can cost
// more than a small scene's whole start (tens of ms on a virtual machine); every shipped
// scene's objects fit in the first slab, and only a scene of thousands of objects walks
// enough memory for large pages to pay.
constexpr std::size_t kSmallPageSlabs = 1;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  std::byte* bump = nullptr;
  std::byte* end = nullptr;
};

// Engines may live on different threads (tests, tools), so the pool is locked; allocation is
// rare next to the walks the pool exists for.
struct Pool {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;
  std::byte* slab = nullptr;  // what is left of the newest slab
  std::byte* slabEnd = nullptr;
  std::size_t slabs = 0;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: objects may outlive static destruction order
  return *pool;
}

// A slab aligned to its size, so that it can be one large page.
std::byte* NewSlab(bool largePages) {
#if defined(__linux__)
  void* mapped = mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  auto* raw = static_cast<std::byte*>(mapped);
  const auto at = reinterpret_cast<std::uintptr_t>(raw);
  std::byte* aligned = raw + ((kSlabBytes - at % kSlabBytes) % kSlabBytes);
  // Hand back the parts on either side of the aligned slab.
  if (aligned > raw) munmap(raw, static_cast<std::size_t>(aligned - raw));
  if (std::byte* tail = aligned + kSlabBytes; tail < raw + 2 * kSlabBytes)
    munmap(tail, static_cast<std::size_t>(raw + 2 * kSlabBytes - tail));
#if defined(MADV_HUGEPAGE)
  if (largePages) madvise(aligned, kSlabBytes, MADV_HUGEPAGE);  // a hint: refused or unsupported is fine
#else
  (void)largePages;
#endif
  return aligned;
#else
  (void)largePages;
  return static_cast<std::byte*>(::operator new(kSlabBytes, std::align_val_t{kChunkBytes}));
#endif
}

std::byte* NewChunk(Pool& pool) {
  if (pool.slab == nullptr || pool.slab + kChunkBytes > pool.slabEnd) {
    pool.slab = NewSlab(pool.slabs >= kSmallPageSlabs);
    ++pool.slabs;
    pool.slabEnd = pool.slab + kSlabBytes;
  }
  std::byte* chunk = pool.slab;
  pool.slab += kChunkBytes;
  return chunk;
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
    sc.bump = NewChunk(pool);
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

void KeepHeapPages() {
#if defined(__GLIBC__)
  // Blocks up to this size come from the heap (larger ones are rare enough to map alone).
  constexpr int kLargestFromHeap = 64 << 20;
  // Free memory at the heap's top is handed back only beyond this much.
  constexpr int kKeptFree = 1 << 30;
  static const bool once = [] {
    // Setting either also stops the heap from moving its limits as blocks come and go.
    mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
    mallopt(M_TRIM_THRESHOLD, kKeptFree);
    return true;
  }();
  (void)once;
#endif
}

}  // namespace engine::object_pool
