// The bounds tree against a plain list: after any run of insertions, removals and moves, a
// box query finds exactly the boxes that touch, a ray finds every box it enters, and the
// tree stays shallow however the boxes came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "platform/engine/BoundsTree.h"

using engine::Aabb;
using engine::BoundsTree;

namespace {

Aabb RandomBox(std::mt19937& rng, float spread, float maxSize) {
  std::uniform_real_distribution<float> at(-spread, spread);
  std::uniform_real_distribution<float> size(0.f, maxSize);
  const glm::vec3 lo(at(rng), at(rng), at(rng));
  return {lo, lo + glm::vec3(size(rng), size(rng), size(rng))};
}

// The ray enters the box at some t in [0, limit]: the same slabs, worked out in doubles.
bool RayEnters(const Aabb& b, const glm::vec3& o, const glm::vec3& d, float limit) {
  double tNear = 0.0;
  double tFar = limit;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.f) {
      if (o[i] < b.lo[i] || o[i] > b.hi[i]) return false;
      continue;
    }
    double t0 = (static_cast<double>(b.lo[i]) - o[i]) / d[i];
    double t1 = (static_cast<double>(b.hi[i]) - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
  }
  return tNear <= tFar;
}

class BoundsTreeAgainstAList : public ::testing::Test {
 protected:
  void Check(std::mt19937& rng) {
    for (int q = 0; q < 40; ++q) {
      const Aabb query = RandomBox(rng, 60.f, 20.f);
      std::set<std::uint32_t> expected;
      for (const auto& [item, box] : boxes)
        if (box.Touches(query)) expected.insert(item);
      std::multiset<std::uint32_t> found;
      tree.Query(query, [&](std::uint32_t item) { found.insert(item); });
      ASSERT_EQ(std::set<std::uint32_t>(found.begin(), found.end()), expected) << "box query " << q;
      ASSERT_EQ(found.size(), expected.size()) << "an item was visited twice";
    }
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    for (int q = 0; q < 40; ++q) {
      const glm::vec3 o(unit(rng) * 60.f, unit(rng) * 60.f, unit(rng) * 60.f);
      glm::vec3 d(unit(rng), unit(rng), unit(rng));
      if (q % 4 == 0) d.y = 0.f;  // level rays, parallel to two slabs of every box
      d = glm::normalize(d);
      const float limit = q % 3 == 0 ? 30.f : 500.f;
      std::set<std::uint32_t> expected;
      for (const auto& [item, box] : boxes)
        if (RayEnters(box, o, d, limit)) expected.insert(item);
      std::set<std::uint32_t> found;
      tree.Ray(o, d, limit, [&](std::uint32_t item) {
        found.insert(item);
        return limit;
      });
      // The tree may take in a box the ray only grazes within rounding; it may never miss one.
      for (std::uint32_t item : expected) ASSERT_TRUE(found.count(item)) << "ray " << q << " missed item " << item;
    }
  }
  void ExpectShallow() const {
    const double n = static_cast<double>(std::max<std::size_t>(tree.LeafCount(), 2));
    // A chain would be n deep.
    EXPECT_EQ(tree.LeafCount(), boxes.size());
    EXPECT_LE(MaxDepth(), static_cast<int>(std::ceil(1.45 * std::log2(n))) + 3);
  }
  [[nodiscard]] int MaxDepth() const {
    int deepest = 0;
    for (const auto& [item, leaf] : leaves) {
      (void)item;
      deepest = std::max(deepest, tree.DepthOf(leaf));
    }
    return deepest;
  }

  BoundsTree tree;
  std::map<std::uint32_t, Aabb> boxes;
  std::map<std::uint32_t, std::int32_t> leaves;
};

TEST_F(BoundsTreeAgainstAList, InsertRemoveAndMoveInAnyOrder) {
  std::mt19937 rng(7);
  std::uint32_t next = 0;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 150; ++i) {
      const Aabb b = RandomBox(rng, 50.f, round % 2 ? 1.f : 8.f);
      boxes[next] = b;
      leaves[next] = tree.Insert(b, next);
      ++next;
    }
    std::vector<std::uint32_t> items;
    for (const auto& [item, box] : boxes) items.push_back(item);
    std::shuffle(items.begin(), items.end(), rng);
    for (std::size_t i = 0; i < items.size() / 3; ++i) {
      tree.Remove(leaves[items[i]]);
      leaves.erase(items[i]);
      boxes.erase(items[i]);
    }
    for (std::size_t i = items.size() / 3; i < items.size() / 2; ++i) {
      const Aabb b = RandomBox(rng, 50.f, 3.f);
      boxes[items[i]] = b;
      tree.Move(leaves[items[i]], b);
    }
    Check(rng);
    ExpectShallow();
  }
  for (const auto& [item, leaf] : leaves) tree.Remove(leaf);
  boxes.clear();
  leaves.clear();
  EXPECT_EQ(tree.LeafCount(), 0u);
  bool visited = false;
  tree.Query(Aabb{glm::vec3(-1e9f), glm::vec3(1e9f)}, [&](std::uint32_t) { visited = true; });
  EXPECT_FALSE(visited);
}

TEST_F(BoundsTreeAgainstAList, BoxesInARowStayShallow) {
  // Sorted input is the worst case for a tree that does not balance itself.
  for (std::uint32_t i = 0; i < 4000; ++i) {
    const Aabb b{glm::vec3(static_cast<float>(i), 0.f, 0.f), glm::vec3(static_cast<float>(i) + 0.5f, 1.f, 1.f)};
    boxes[i] = b;
    leaves[i] = tree.Insert(b, i);
  }
  ExpectShallow();
  std::mt19937 rng(3);
  Check(rng);
}

TEST_F(BoundsTreeAgainstAList, RayLimitPassesOverFartherBoxes) {
  for (std::uint32_t i = 0; i < 10; ++i) {
    const float x = 2.f + 2.f * static_cast<float>(i);
    boxes[i] = {glm::vec3(x, -0.5f, -0.5f), glm::vec3(x + 1.f, 0.5f, 0.5f)};
    leaves[i] = tree.Insert(boxes[i], i);
  }
  std::vector<std::uint32_t> visited;
  // The first box hit sets the limit to where it starts: nothing beyond is looked at.
  tree.Ray(glm::vec3(0.f), glm::vec3(1.f, 0.f, 0.f), 100.f, [&](std::uint32_t item) {
    visited.push_back(item);
    return boxes[item].lo.x <= 2.f ? 2.f : 100.f;
  });
  const auto first = std::find(visited.begin(), visited.end(), 0u);
  ASSERT_NE(first, visited.end()) << "the nearest box was not visited";
  EXPECT_EQ(first + 1, visited.end()) << "a box past the limit was visited after the limit was set";
}

}  // namespace
