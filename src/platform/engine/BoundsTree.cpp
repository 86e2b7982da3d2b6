// The bounds tree: leaves go in next to the sibling that grows the tree's surface least, and
// every change is followed up to the root with rotations that keep the two sides of each
// node within one level of each other. Depends on glm only.
#include "platform/engine/BoundsTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

Aabb Union(const Aabb& a, const Aabb& b) { return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)}; }

// Half the surface area: what a box costs a query that passes near it.
float Cost(const Aabb& b) {
  const glm::vec3 d = b.hi - b.lo;
  return d.x * d.y + d.y * d.z + d.z * d.x;
}

}  // namespace

BoundsTree::Slabs::Slabs(const glm::vec3& o, const glm::vec3& dir) : origin(o), inverse(0.f), parallel{} {
  for (int i = 0; i < 3; ++i) {
    parallel[i] = std::fabs(dir[i]) < 1e-12f;
    inverse[i] = parallel[i] ? 0.f : 1.f / dir[i];
  }
}

bool BoundsTree::Slabs::Enters(const Aabb& box, float limit) const {
  float tNear = 0.f;
  float tFar = limit;
  for (int i = 0; i < 3; ++i) {
    if (parallel[i]) {
      if (origin[i] < box.lo[i] || origin[i] > box.hi[i]) return false;
      continue;
    }
    float t0 = (box.lo[i] - origin[i]) * inverse[i];
    float t1 = (box.hi[i] - origin[i]) * inverse[i];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  return true;
}

std::int32_t BoundsTree::Allocate() {
  if (free_ == kNone) {
    nodes_.emplace_back();
    return static_cast<std::int32_t>(nodes_.size() - 1);
  }
  const std::int32_t n = free_;
  free_ = At(n).parent;
  At(n) = Node{};
  return n;
}

void BoundsTree::Free(std::int32_t node) {
  Node& n = At(node);
  n.parent = free_;
  n.height = -1;
  free_ = node;
}

std::int32_t BoundsTree::Insert(const Aabb& box, std::uint32_t item) {
  const std::int32_t leaf = Allocate();
  At(leaf).box = box;
  At(leaf).item = item;
  InsertLeaf(leaf);
  ++leaves_;
  return leaf;
}

void BoundsTree::Remove(std::int32_t leaf) {
  RemoveLeaf(leaf);
  Free(leaf);
  --leaves_;
}

void BoundsTree::Move(std::int32_t leaf, const Aabb& box) {
  RemoveLeaf(leaf);
  At(leaf).box = box;
  InsertLeaf(leaf);
}

int BoundsTree::DepthOf(std::int32_t leaf) const {
  int depth = 0;
  for (std::int32_t i = nodes_[static_cast<std::size_t>(leaf)].parent; i != kNone;
       i = nodes_[static_cast<std::size_t>(i)].parent)
    ++depth;
  return depth;
}

void BoundsTree::InsertLeaf(std::int32_t leaf) {
  if (root_ == kNone) {
    root_ = leaf;
    At(leaf).parent = kNone;
    return;
  }
  // Walk down towards the cheapest sibling: at each node, stop here or go to the child whose
  // growth costs least.
  const Aabb box = At(leaf).box;
  std::int32_t index = root_;
  while (!At(index).IsLeaf()) {
    const Node& n = At(index);
    const float area = Cost(n.box);
    const float combined = Cost(Union(n.box, box));
    const float here = 2.f * combined;              // a new parent of this node and the leaf
    const float inherited = 2.f * (combined - area);  // what every deeper choice adds above
    auto descend = [&](std::int32_t child) {
      const Aabb& c = At(child).box;
      const float grown = Cost(Union(c, box));
      return (At(child).IsLeaf() ? grown : grown - Cost(c)) + inherited;
    };
    const float left = descend(n.left);
    const float right = descend(n.right);
    if (here < left && here < right) break;
    index = left < right ? n.left : n.right;
  }

  const std::int32_t sibling = index;
  const std::int32_t oldParent = At(sibling).parent;
  const std::int32_t parent = Allocate();
  At(parent).parent = oldParent;
  At(parent).box = Union(box, At(sibling).box);
  At(parent).height = At(sibling).height + 1;
  At(parent).left = sibling;
  At(parent).right = leaf;
  At(sibling).parent = parent;
  At(leaf).parent = parent;
  if (oldParent == kNone) {
    root_ = parent;
  } else if (At(oldParent).left == sibling) {
    At(oldParent).left = parent;
  } else {
    At(oldParent).right = parent;
  }
  Refit(At(leaf).parent);
}

void BoundsTree::RemoveLeaf(std::int32_t leaf) {
  if (leaf == root_) {
    root_ = kNone;
    return;
  }
  const std::int32_t parent = At(leaf).parent;
  const std::int32_t grandParent = At(parent).parent;
  const std::int32_t sibling = At(parent).left == leaf ? At(parent).right : At(parent).left;
  if (grandParent == kNone) {
    root_ = sibling;
    At(sibling).parent = kNone;
    Free(parent);
    return;
  }
  if (At(grandParent).left == parent)
    At(grandParent).left = sibling;
  else
    At(grandParent).right = sibling;
  At(sibling).parent = grandParent;
  Free(parent);
  Refit(grandParent);
}

void BoundsTree::Refit(std::int32_t from) {
  for (std::int32_t index = from; index != kNone; index = At(index).parent) {
    index = Balance(index);
    Node& n = At(index);
    n.height = 1 + std::max(At(n.left).height, At(n.right).height);
    n.box = Union(At(n.left).box, At(n.right).box);
  }
}

// When one side of `a` is two levels higher than the other, its higher child takes a's place
// and a takes over that child's lower side. Returns the node now where a was.
std::int32_t BoundsTree::Balance(std::int32_t a) {
  Node& A = At(a);
  if (A.IsLeaf() || A.height < 2) return a;
  const std::int32_t b = A.left;
  const std::int32_t c = A.right;
  const std::int32_t balance = At(c).height - At(b).height;
  if (balance > 1 || balance < -1) {
    const bool rightHigh = balance > 1;
    const std::int32_t up = rightHigh ? c : b;        // the higher child, moving up
    const std::int32_t stays = rightHigh ? b : c;     // a's other child
    Node& U = At(up);
    const std::int32_t f = U.left;
    const std::int32_t g = U.right;
    U.left = a;
    U.parent = A.parent;
    A.parent = up;
    if (U.parent == kNone) {
      root_ = up;
    } else if (At(U.parent).left == a) {
      At(U.parent).left = up;
    } else {
      At(U.parent).right = up;
    }
    // The higher of up's children stays with up; the lower goes to a.
    const bool fHigher = At(f).height > At(g).height;
    const std::int32_t keep = fHigher ? f : g;
    const std::int32_t give = fHigher ? g : f;
    U.right = keep;
    if (rightHigh) {
      A.right = give;
    } else {
      A.left = give;
    }
    At(give).parent = a;
    A.box = Union(At(stays).box, At(give).box);
    A.height = 1 + std::max(At(stays).height, At(give).height);
    U.box = Union(A.box, At(keep).box);
    U.height = 1 + std::max(A.height, At(keep).height);
    return up;
  }
  return a;
}

}  // namespace engine
