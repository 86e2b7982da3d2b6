// The spatial grid: items in hashed cells, big ones aside, and the cell-by-cell walk along a
// ray (in doubles, nearest cell first). Depends on glm only.
#include "platform/engine/SpatialGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Room added around every box before its cells are worked out: a point on a cell's face
// belongs to both cells, and rounding never moves a box out of a cell it reaches into.
constexpr float kPad = 1e-3f;
constexpr float kRelativePad = 1e-5f;
// Cell numbers fit 21 bits each (see Key); a box beyond this many cells is kept aside.
constexpr float kMaxCells = static_cast<float>((1 << 20) - 4);

// floor() for a value well inside int's range, without the library call the baseline
// instruction set makes of std::floor: every query and move works out six of these.
int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i) ? 1 : 0);
}

}  // namespace

SpatialGrid::SpatialGrid(float cellSize, int maxCellsPerItem, glm::vec3 corner)
    : cellSize_(cellSize),
      corner_(corner),
      inverseCell_(1.0 / static_cast<double>(cellSize)),
      maxCoordinate_(cellSize * kMaxCells),
      maxCellsPerItem_(maxCellsPerItem) {}

bool SpatialGrid::RangeOf(const Aabb& box, CellRange& out) const {
  const float inverse = static_cast<float>(inverseCell_);
  for (int i = 0; i < 3; ++i) {
    const float lo = box.lo[i] - corner_[i];
    const float hi = box.hi[i] - corner_[i];
    // Not a number, reversed, or too far for cell numbers: no range.
    if (!(lo <= hi) || !(lo > -maxCoordinate_) || !(hi < maxCoordinate_)) return false;
    const float pad = kPad + kRelativePad * std::max(std::fabs(lo), std::fabs(hi));
    // Within the grid's reach (checked above), so within int's range.
    out.lo[i] = FloorToInt((lo - pad) * inverse);
    out.hi[i] = FloorToInt((hi + pad) * inverse);
  }
  return true;
}

void SpatialGrid::Place(std::uint32_t item, const Aabb& box, int layer) {
  if (item >= cold_.size()) {
    cold_.resize(static_cast<std::size_t>(item) + 1);
    hot_.resize(static_cast<std::size_t>(item) + 1);
  }
  CellRange r;
  const bool fits = RangeOf(box, r) && r.Count() <= maxCellsPerItem_;
  Cold& c = cold_[item];
  if (c.placed && (!fits || c.large || c.layer != layer || !(r == c.cells))) Remove(item);
  hot_[item].box = box;
  if (c.placed) return;  // still in the same cells
  c.placed = true;
  c.layer = layer;
  if (!fits) {
    c.large = true;
    c.largeIndex = static_cast<std::uint32_t>(large_[layer].size());
    large_[layer].push_back(item);
    return;
  }
  c.large = false;
  c.cells = r;
  AddToCells(item, r, layer);
  if (!anyPlaced_) {
    occupied_ = r;
    anyPlaced_ = true;
  } else {
    occupied_.lo = glm::min(occupied_.lo, r.lo);
    occupied_.hi = glm::max(occupied_.hi, r.hi);
  }
}

void SpatialGrid::Remove(std::uint32_t item) {
  if (!Contains(item)) return;
  Cold& c = cold_[item];
  if (c.large) {
    auto& large = large_[c.layer];
    const std::uint32_t last = large.back();
    large[c.largeIndex] = last;
    cold_[last].largeIndex = c.largeIndex;
    large.pop_back();
  } else {
    RemoveFromCells(item, c.cells, c.layer);
  }
  c.placed = false;
  c.large = false;
}

void SpatialGrid::AddToCells(std::uint32_t item, const CellRange& r, int layer) {
  std::uint64_t lastKey = ~std::uint64_t{0};
  std::uint32_t brick = kEnd;
  for (int z = r.lo.z; z <= r.hi.z; ++z)
    for (int y = r.lo.y; y <= r.hi.y; ++y)
      for (int x = r.lo.x; x <= r.hi.x; ++x) {
        std::uint32_t e = freeEntry_;
        if (e == kEnd) {
          e = static_cast<std::uint32_t>(entries_.size());
          entries_.emplace_back();
        } else {
          freeEntry_ = entries_[e].next;
        }
        if (const std::uint64_t key = BrickKey(x, y, z); key != lastKey) {
          lastKey = key;
          brick = FindOrAddBrick(key);
        }
        Brick& b = bricks_[brick];
        std::uint32_t& head = b.head[CellInBrick(x, z)][layer];
        entries_[e] = {item, head};
        head = e;
        ++b.entries;
      }
}

void SpatialGrid::RemoveFromCells(std::uint32_t item, const CellRange& r, int layer) {
  std::uint64_t lastKey = ~std::uint64_t{0};
  std::uint32_t brick = kEnd;
  for (int z = r.lo.z; z <= r.hi.z; ++z)
    for (int y = r.lo.y; y <= r.hi.y; ++y)
      for (int x = r.lo.x; x <= r.hi.x; ++x) {
        if (const std::uint64_t key = BrickKey(x, y, z); key != lastKey) {
          lastKey = key;
          brick = FindBrick(key);
        }
        if (brick == kEnd) continue;
        Brick& b = bricks_[brick];
        std::uint32_t* link = &b.head[CellInBrick(x, z)][layer];
        while (*link != kEnd && entries_[*link].item != item) link = &entries_[*link].next;
        if (*link == kEnd) continue;
        const std::uint32_t e = *link;
        *link = entries_[e].next;
        entries_[e].next = freeEntry_;
        freeEntry_ = e;
        if (--b.entries == 0) {
          FreeBrick(brick);
          lastKey = ~std::uint64_t{0};
          brick = kEnd;
        }
      }
}

std::uint32_t SpatialGrid::FindOrAddBrick(std::uint64_t key) {
  if ((bricksUsed_ + 1) * 4 > table_.size() * 3) Grow();
  const std::size_t mask = table_.size() - 1;
  std::size_t i = Home(key);
  while (table_[i].brick != kEnd && table_[i].key != key) i = (i + 1) & mask;
  if (table_[i].brick != kEnd) return table_[i].brick;
  std::uint32_t brick = kEnd;
  if (freeBricks_.empty()) {
    brick = static_cast<std::uint32_t>(bricks_.size());
    bricks_.emplace_back();
  } else {
    brick = freeBricks_.back();
    freeBricks_.pop_back();
  }
  Brick& b = bricks_[brick];
  for (auto& cell : b.head)
    for (std::uint32_t& head : cell) head = kEnd;
  b.entries = 0;
  b.key = key;
  table_[i] = {key, brick};
  ++bricksUsed_;
  return brick;
}

// Taking a brick's place out of a linear-probing table: later places of the same run move
// back into the gap when their home is not between the gap and where they stand.
void SpatialGrid::FreeBrick(std::uint32_t brick) {
  const std::size_t mask = table_.size() - 1;
  std::size_t gap = Home(bricks_[brick].key);
  while (table_[gap].brick != brick) gap = (gap + 1) & mask;
  for (std::size_t j = (gap + 1) & mask; table_[j].brick != kEnd; j = (j + 1) & mask) {
    const std::size_t home = Home(table_[j].key);
    const bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
    if (stays) continue;
    table_[gap] = table_[j];
    gap = j;
  }
  table_[gap] = Slot{};
  --bricksUsed_;
  freeBricks_.push_back(brick);
}

void SpatialGrid::Grow() {
  const std::size_t size = table_.empty() ? 64 : table_.size() * 2;
  std::vector<Slot> old;
  old.swap(table_);
  table_.assign(size, Slot{});
  shift_ = 64 - std::countr_zero(size);
  const std::size_t mask = size - 1;
  for (const Slot& s : old) {
    if (s.brick == kEnd) continue;
    std::size_t i = Home(s.key);
    while (table_[i].brick != kEnd) i = (i + 1) & mask;
    table_[i] = s;
  }
}

SpatialGrid::Slabs::Slabs(const glm::vec3& o, const glm::vec3& dir) : origin(o), inverse(0.f), parallel{} {
  for (int i = 0; i < 3; ++i) {
    parallel[i] = std::fabs(dir[i]) < 1e-12f;
    inverse[i] = parallel[i] ? 0.f : 1.f / dir[i];
  }
}

// With the grid's room around the box: what the exact test on the shape inside finds, this
// never rules out.
bool SpatialGrid::Slabs::Enters(const Aabb& box, float limit) const {
  float tNear = 0.f;
  float tFar = limit;
  for (int i = 0; i < 3; ++i) {
    const float pad = kPad + kRelativePad * std::max(std::fabs(box.lo[i]), std::fabs(box.hi[i]));
    const float lo = box.lo[i] - pad;
    const float hi = box.hi[i] + pad;
    if (parallel[i]) {
      if (origin[i] < lo || origin[i] > hi) return false;
      continue;
    }
    float t0 = (lo - origin[i]) * inverse[i];
    float t1 = (hi - origin[i]) * inverse[i];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  return true;
}

bool SpatialGrid::StartWalk(const glm::vec3& origin, const glm::vec3& dir, float limit, Walk& walk) const {
  if (!anyPlaced_) return false;
  const double cell = cellSize_;
  // The part of the ray inside the occupied cells (worked out from the grid's corner).
  double tEnter = 0.0;
  double tExit = static_cast<double>(limit);
  for (int i = 0; i < 3; ++i) {
    const double lo = static_cast<double>(occupied_.lo[i]) * cell;
    const double hi = static_cast<double>(occupied_.hi[i] + 1) * cell;
    const double o = static_cast<double>(origin[i]) - static_cast<double>(corner_[i]);  // in the grid's frame
    const double d = dir[i];
    if (d == 0.0) {
      if (o < lo || o > hi) return false;
      continue;
    }
    double t0 = (lo - o) / d;
    double t1 = (hi - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  walk.end = tExit;
  for (int i = 0; i < 3; ++i) {
    const double o = static_cast<double>(origin[i]) - static_cast<double>(corner_[i]);  // in the grid's frame
    const double d = dir[i];
    const double p = o + d * tEnter;
    const int c = std::clamp(static_cast<int>(std::floor(p * inverseCell_)), occupied_.lo[i], occupied_.hi[i]);
    walk.cell[i] = c;
    if (d > 0.0) {
      walk.step[i] = 1;
      walk.next[i] = (static_cast<double>(c + 1) * cell - o) / d;
      walk.delta[i] = cell / d;
    } else if (d < 0.0) {
      walk.step[i] = -1;
      walk.next[i] = (static_cast<double>(c) * cell - o) / d;
      walk.delta[i] = -cell / d;
    } else {
      walk.step[i] = 0;
      walk.next[i] = std::numeric_limits<double>::infinity();
      walk.delta[i] = std::numeric_limits<double>::infinity();
    }
  }
  return true;
}

bool SpatialGrid::Advance(Walk& walk, double limit) const {
  int axis = 0;
  if (walk.next[1] < walk.next[axis]) axis = 1;
  if (walk.next[2] < walk.next[axis]) axis = 2;
  const double t = walk.next[axis];
  // What begins in the next cell begins at t or later (less the padding of its cells).
  if (t > walk.end || t - static_cast<double>(kPad) > limit) return false;
  walk.cell[axis] += walk.step[axis];
  if (walk.cell[axis] < occupied_.lo[axis] || walk.cell[axis] > occupied_.hi[axis]) return false;
  walk.next[axis] += walk.delta[axis];
  return true;
}

}  // namespace engine
