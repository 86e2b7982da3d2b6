#pragma once
// BoundsTree: a balanced tree of axis-aligned boxes, each leaf carrying an item number, that
// answers "which boxes touch this box" and "which boxes does this ray pass through" in time
// growing with the logarithm of the number of boxes. Leaves are moved by taking them out and
// putting them back; the tree keeps itself balanced as it changes. Visiting order follows the
// tree's shape, not the order items came in: callers that need an order sort what they find.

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
  [[nodiscard]] bool Contains(const Aabb& o) const {
    return lo.x <= o.lo.x && lo.y <= o.lo.y && lo.z <= o.lo.z && o.hi.x <= hi.x && o.hi.y <= hi.y && o.hi.z <= hi.z;
  }
};

class BoundsTree {
 public:
  static constexpr std::int32_t kNone = -1;

  /// @brief Adds a leaf for `item` with the given box; returns the leaf's handle.
  std::int32_t Insert(const Aabb& box, std::uint32_t item);
  void Remove(std::int32_t leaf);
  /// @brief Gives a leaf a new box.
  void Move(std::int32_t leaf, const Aabb& box);
  [[nodiscard]] const Aabb& Box(std::int32_t leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
  [[nodiscard]] std::size_t LeafCount() const { return leaves_; }
  /// @brief Nodes between a leaf and the root (0 for the root itself).
  [[nodiscard]] int DepthOf(std::int32_t leaf) const;

  /// @brief Calls visit(item) for every leaf whose box touches `box`.
  template <class Visit>
  void Query(const Aabb& box, Visit&& visit) const {
    if (root_ == kNone) return;
    std::int32_t stack[kStackSize];
    int top = 0;
    stack[top++] = root_;
    while (top > 0) {
      const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
      if (!n.box.Touches(box)) continue;
      if (n.IsLeaf()) {
        visit(n.item);
      } else {
        stack[top++] = n.left;
        stack[top++] = n.right;
      }
    }
  }

  /// @brief Calls visit(item) for every leaf whose box the ray origin + t * dir enters at some
  /// t in [0, limit]. visit returns the limit from then on (the nearest hit so far), so boxes
  /// that start beyond it are passed over. The origin and direction must be finite.
  template <class Visit>
  void Ray(const glm::vec3& origin, const glm::vec3& dir, float limit, Visit&& visit) const {
    if (root_ == kNone) return;
    const Slabs slabs(origin, dir);
    std::int32_t stack[kStackSize];
    int top = 0;
    stack[top++] = root_;
    while (top > 0) {
      const Node& n = nodes_[static_cast<std::size_t>(stack[--top])];
      if (!slabs.Enters(n.box, limit)) continue;
      if (n.IsLeaf()) {
        limit = visit(n.item);
      } else {
        stack[top++] = n.left;
        stack[top++] = n.right;
      }
    }
  }

 private:
  // A walk holds at most one node more than the tree is high; balancing keeps the height
  // under 1.45 log2(leaves) + 2, far below this for any count that fits in memory.
  static constexpr int kStackSize = 128;

  struct Node {
    Aabb box;
    std::int32_t parent = kNone;
    std::int32_t left = kNone;  // kNone on a leaf
    std::int32_t right = kNone;
    std::int32_t height = 0;  // 0 on a leaf; -1 on a free node
    std::uint32_t item = 0;
    [[nodiscard]] bool IsLeaf() const { return left == kNone; }
  };

  /// The ray's per-axis terms, worked out once per ray.
  struct Slabs {
    Slabs(const glm::vec3& origin, const glm::vec3& dir);
    [[nodiscard]] bool Enters(const Aabb& box, float limit) const;
    glm::vec3 origin;
    glm::vec3 inverse;
    bool parallel[3];
  };

  std::int32_t Allocate();
  void Free(std::int32_t node);
  void InsertLeaf(std::int32_t leaf);
  void RemoveLeaf(std::int32_t leaf);
  void Refit(std::int32_t from);
  std::int32_t Balance(std::int32_t a);
  [[nodiscard]] Node& At(std::int32_t i) { return nodes_[static_cast<std::size_t>(i)]; }

  std::vector<Node> nodes_;
  std::int32_t root_ = kNone;
  std::int32_t free_ = kNone;  // free nodes are chained through `parent`
  std::size_t leaves_ = 0;
};

}  // namespace engine
