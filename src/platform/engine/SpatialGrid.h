#pragma once
// SpatialGrid: items (numbers, each with a box and a layer) sorted into the cubic cells of a
// fixed grid their boxes touch, so that "which items touch this box" and "which items may
// this ray pass through" look only at the cells near the box or along the ray, and only at
// the layers asked about: the cost depends on how much is near, not on how much there is. An
// item too big for a few cells is kept aside and looked at by every question about its
// layer. Each item is offered at most once per question, in no particular order (callers
// that need an order sort what they find). Cells are kept in bricks of 4 x 1 x 4 (x, y, z):
// the few cells an item or a question touches, and the next cells of a ray, mostly share one
// brick, found with one lookup and lying together in memory.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// @brief A closed box in world space: lo <= hi on every axis.
struct Aabb {
  glm::vec3 lo{0.f};
  glm::vec3 hi{0.f};

  [[nodiscard]] bool Touches(const Aabb& o) const {
    return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y && lo.z <= o.hi.z && o.lo.z <= hi.z;
  }
};

class SpatialGrid {
 public:
  static constexpr int kLayers = 2;
  /// @brief Which layers a question is about: bit n for layer n.
  using Layers = unsigned;

  /// @brief Cells of `cellSize` metres on a side, one of them with its low corner at
  /// `corner`; an item that would touch more than `maxCellsPerItem` of them is kept aside.
  explicit SpatialGrid(float cellSize = 2.f, int maxCellsPerItem = 64, glm::vec3 corner = glm::vec3(0.f));

  /// @brief Puts `item` where `box` is, on `layer` (0 or 1), moving it if it was somewhere
  /// else. A box that is not finite is kept aside (and touches nothing).
  void Place(std::uint32_t item, const Aabb& box, int layer = 0);
  /// @brief Takes the item out; nothing when it is not in.
  void Remove(std::uint32_t item);
  [[nodiscard]] bool Contains(std::uint32_t item) const { return item < cold_.size() && cold_[item].placed; }

  /// @brief Calls visit(item) once for every item on `layers` whose box touches `box`.
  template <class Visit>
  void Query(const Aabb& box, Layers layers, Visit&& visit) const {
    const std::uint32_t stamp = NextStamp();
    auto offer = [&](std::uint32_t item) {
      const Hot& h = hot_[item];
      if (h.stamp == stamp) return;
      h.stamp = stamp;
      if (h.box.Touches(box)) visit(item);
    };
    for (int l = 0; l < kLayers; ++l)
      if (layers & (1u << l))
        for (const std::uint32_t item : large_[l]) offer(item);
    CellRange r;
    if (!RangeOf(box, r) || r.Count() > kMaxQueryCells) {
      // Too wide to walk cell by cell: every item is looked at.
      for (std::uint32_t item = 0; item < cold_.size(); ++item)
        if (cold_[item].placed && (layers & (1u << cold_[item].layer))) offer(item);
      return;
    }
    BrickCursor bricks;
    for (int z = r.lo.z; z <= r.hi.z; ++z)
      for (int y = r.lo.y; y <= r.hi.y; ++y)
        for (int x = r.lo.x; x <= r.hi.x; ++x) {
          const Brick* brick = bricks.Find(*this, x, y, z);
          if (!brick) continue;
          const std::uint32_t* head = brick->head[CellInBrick(x, z)];
          for (int l = 0; l < kLayers; ++l)
            if (layers & (1u << l))
              for (std::uint32_t e = head[l]; e != kEnd; e = entries_[e].next) offer(entries_[e].item);
        }
  }

  /// @brief Calls visit(item) once for every item whose box the ray origin + t * dir may
  /// enter at a t in [0, limit] (origin and direction finite, direction of unit length),
  /// nearest cells first. visit returns the limit from then on (the nearest hit so far):
  /// what begins beyond it is not looked at. Boxes are taken with a little room, so a ray
  /// that grazes one is offered it.
  template <class Visit>
  void Ray(const glm::vec3& origin, const glm::vec3& dir, float limit, Layers layers, Visit&& visit) const {
    const std::uint32_t stamp = NextStamp();
    const Slabs slabs(origin, dir);
    auto offer = [&](std::uint32_t item) {
      const Hot& h = hot_[item];
      if (h.stamp == stamp) return;
      h.stamp = stamp;
      if (slabs.Enters(h.box, limit)) limit = visit(item);
    };
    for (int l = 0; l < kLayers; ++l)
      if (layers & (1u << l))
        for (const std::uint32_t item : large_[l]) offer(item);
    Walk walk;
    if (!StartWalk(origin, dir, limit, walk)) return;
    BrickCursor bricks;
    for (;;) {
      if (const Brick* brick = bricks.Find(*this, walk.cell.x, walk.cell.y, walk.cell.z)) {
        const std::uint32_t* head = brick->head[CellInBrick(walk.cell.x, walk.cell.z)];
        for (int l = 0; l < kLayers; ++l)
          if (layers & (1u << l))
            for (std::uint32_t e = head[l]; e != kEnd; e = entries_[e].next) offer(entries_[e].item);
      }
      if (!Advance(walk, static_cast<double>(limit))) return;
    }
  }

 private:
  // Cells a query may walk before it looks at everything instead.
  static constexpr long kMaxQueryCells = 4096;
  static constexpr std::uint32_t kEnd = 0xffffffffu;

  struct CellRange {
    glm::ivec3 lo{0};
    glm::ivec3 hi{-1};
    [[nodiscard]] long Count() const {
      return static_cast<long>(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
    }
    bool operator==(const CellRange& o) const { return lo == o.lo && hi == o.hi; }
  };
  // What every question reads of an item, packed together; the rest apart.
  struct Hot {
    Aabb box;
    mutable std::uint32_t stamp = 0;  // the last question that looked at it
  };
  struct Cold {
    bool placed = false;
    bool large = false;
    int layer = 0;
    std::uint32_t largeIndex = 0;
    CellRange cells;
  };
  // A walk of the cells along a ray.
  struct Walk {
    glm::ivec3 cell{0};
    glm::ivec3 step{0};
    glm::dvec3 next{0.0};   // t at which the ray crosses into the next cell along each axis
    glm::dvec3 delta{0.0};  // t between two crossings along each axis
    double end = 0.0;       // t at which the ray leaves the occupied cells (or its limit)
  };
  // The ray's per-axis terms for box tests, worked out once per ray.
  struct Slabs {
    Slabs(const glm::vec3& origin, const glm::vec3& dir);
    [[nodiscard]] bool Enters(const Aabb& box, float limit) const;
    glm::vec3 origin;
    glm::vec3 inverse;
    bool parallel[3];
  };

  [[nodiscard]] static std::uint64_t Key(int x, int y, int z) {
    constexpr std::uint64_t kMask = (1u << 21) - 1u;
    return (static_cast<std::uint64_t>(x) & kMask) | ((static_cast<std::uint64_t>(y) & kMask) << 21) |
           ((static_cast<std::uint64_t>(z) & kMask) << 42);
  }
  /// The cells a box touches (with a little room for rounding); false when not finite or
  /// out of the grid's reach.
  bool RangeOf(const Aabb& box, CellRange& out) const;
  [[nodiscard]] std::uint32_t NextStamp() const {
    if (++stamp_ == 0) {  // wrapped: no item may look looked at already
      for (const Hot& h : hot_) h.stamp = 0;
      stamp_ = 1;
    }
    return stamp_;
  }
  bool StartWalk(const glm::vec3& origin, const glm::vec3& dir, float limit, Walk& walk) const;
  bool Advance(Walk& walk, double limit) const;
  void AddToCells(std::uint32_t item, const CellRange& r, int layer);
  void RemoveFromCells(std::uint32_t item, const CellRange& r, int layer);

  // The cells, by bricks: an open-addressing table (linear probing) from a brick's key to its
  // place in a pool of bricks; each cell of a brick holds, per layer, the first of its
  // entries. The entries of a cell are chained, in one pool with a free list, so that moving
  // items in and out allocates nothing once the pools have grown. A brick that loses its last
  // entry goes back to the free bricks.
  static constexpr int kBrickShift = 2;  // 4 cells a side along x and z, one along y
  static constexpr int kBrickSide = 1 << kBrickShift;
  static constexpr int kBrickCells = kBrickSide * kBrickSide;
  struct Brick {
    std::uint32_t head[kBrickCells][kLayers];
    std::uint32_t entries = 0;  // linked in its cells, on every layer
    std::uint64_t key = 0;
  };
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t brick = kEnd;  // kEnd: a free place in the table
  };
  struct Entry {
    std::uint32_t item = 0;
    std::uint32_t next = kEnd;
  };
  // Arithmetic shifts and masks: floor division and its remainder for cells below zero too.
  [[nodiscard]] static std::uint64_t BrickKey(int x, int y, int z) {
    return Key(x >> kBrickShift, y, z >> kBrickShift);
  }
  [[nodiscard]] static int CellInBrick(int x, int z) {
    return (x & (kBrickSide - 1)) | ((z & (kBrickSide - 1)) << kBrickShift);
  }
  [[nodiscard]] std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  [[nodiscard]] std::uint32_t FindBrick(std::uint64_t key) const {
    if (bricksUsed_ == 0) return kEnd;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
      const Slot& s = table_[i];
      if (s.brick == kEnd || s.key == key) return s.brick;
    }
  }
  // The last brick looked up, so that a walk over neighbouring cells looks each brick up once.
  struct BrickCursor {
    std::uint64_t key = ~std::uint64_t{0};  // no brick key has every bit set (see Key)
    const Brick* brick = nullptr;
    const Brick* Find(const SpatialGrid& grid, int x, int y, int z) {
      const std::uint64_t k = BrickKey(x, y, z);
      if (k != key) {
        key = k;
        const std::uint32_t b = grid.FindBrick(k);
        brick = b == kEnd ? nullptr : &grid.bricks_[b];
      }
      return brick;
    }
  };
  std::uint32_t FindOrAddBrick(std::uint64_t key);
  void FreeBrick(std::uint32_t brick);
  void Grow();

  float cellSize_;
  glm::vec3 corner_;
  double inverseCell_;
  float maxCoordinate_;
  long maxCellsPerItem_;
  std::vector<Hot> hot_;
  std::vector<Cold> cold_;
  std::vector<Slot> table_;
  int shift_ = 63;
  std::size_t bricksUsed_ = 0;
  std::vector<Brick> bricks_;
  std::vector<std::uint32_t> freeBricks_;
  std::vector<Entry> entries_;
  std::uint32_t freeEntry_ = kEnd;
  std::vector<std::uint32_t> large_[kLayers];
  // The cells anything was ever placed in (grows only): rays walk no further than these.
  CellRange occupied_;
  bool anyPlaced_ = false;
  mutable std::uint32_t stamp_ = 0;
};

}  // namespace engine
