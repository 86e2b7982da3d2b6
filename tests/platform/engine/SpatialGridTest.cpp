// The spatial grid against a plain list: after any run of placements, moves and removals, a
// box query offers exactly the items that touch on the layers asked about (each once), a ray
// offers every such item it enters within its limit, and the items too big or too far for
// cells are offered to every question about their layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/SpatialGrid.h"

using engine::Aabb;
using engine::SpatialGrid;

namespace {

Aabb RandomBox(std::mt19937& rng, float spread, float maxSize) {
  std::uniform_real_distribution<float> at(-spread, spread);
  std::uniform_real_distribution<float> size(0.f, maxSize);
  const glm::vec3 lo(at(rng), at(rng) * 0.2f, at(rng));
  return {lo, lo + glm::vec3(size(rng), size(rng), size(rng))};
}

// The ray enters the box at some t in [0, limit]: the slabs, worked out in doubles.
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

// Grids with their cells' corners at the origin and off it (as the physics places its rows).
class SpatialGridAgainstAList : public ::testing::TestWithParam<glm::vec3> {
 protected:
  static int LayerOf(std::uint32_t item) { return static_cast<int>(item % 3 == 0); }
  static bool Asked(SpatialGrid::Layers layers, std::uint32_t item) { return (layers >> LayerOf(item)) & 1u; }
  void Place(std::uint32_t item, const Aabb& box) {
    boxes[item] = box;
    grid.Place(item, box, LayerOf(item));
  }
  void Remove(std::uint32_t item) {
    boxes.erase(item);
    grid.Remove(item);
  }
  void Check(std::mt19937& rng, const char* when) {
    for (int q = 0; q < 60; ++q) {
      const Aabb query = RandomBox(rng, 70.f, q % 10 == 0 ? 60.f : 4.f);
      const SpatialGrid::Layers layers = 1u + static_cast<unsigned>(q % 3);
      std::multiset<std::uint32_t> found;
      grid.Query(query, layers, [&](std::uint32_t item) { found.insert(item); });
      for (const auto& [item, box] : boxes)
        if (box.Touches(query) && Asked(layers, item)) {
          ASSERT_TRUE(found.count(item)) << when << ": query " << q << " missed item " << item;
        }
      for (std::uint32_t item : found) {
        ASSERT_TRUE(boxes.count(item)) << when << ": query " << q << " offered item " << item << ", not placed";
        ASSERT_TRUE(boxes[item].Touches(query)) << when << ": query " << q << " offered item " << item << ", apart";
        ASSERT_TRUE(Asked(layers, item)) << when << ": query " << q << " offered item " << item << " of another layer";
        ASSERT_EQ(found.count(item), 1u) << when << ": query " << q << " offered item " << item << " twice";
      }
    }
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    for (int q = 0; q < 60; ++q) {
      const glm::vec3 o(unit(rng) * 80.f, unit(rng) * 10.f, unit(rng) * 80.f);
      glm::vec3 d(unit(rng), unit(rng) * 0.3f, unit(rng));
      if (q % 4 == 0) d.y = 0.f;  // level rays, parallel to two faces of every cell
      if (q % 9 == 0) d = glm::vec3(0.f, 0.f, unit(rng) > 0.f ? 1.f : -1.f);
      d = glm::normalize(d);
      const float limit = q % 3 == 0 ? 6.f : (q % 3 == 1 ? 200.f : INFINITY);
      const SpatialGrid::Layers layers = 1u + static_cast<unsigned>(q % 5 % 3);
      std::multiset<std::uint32_t> found;
      grid.Ray(o, d, limit, layers, [&](std::uint32_t item) {
        found.insert(item);
        return limit;
      });
      for (std::uint32_t item : found) ASSERT_TRUE(Asked(layers, item)) << when << ": ray " << q << " of another layer";
      for (const auto& [item, box] : boxes)
        if (RayEnters(box, o, d, limit) && Asked(layers, item)) {
          ASSERT_TRUE(found.count(item)) << when << ": ray " << q << " missed " << item;
        }
      for (std::uint32_t item : found) ASSERT_EQ(found.count(item), 1u) << when << ": ray " << q << " offered twice";
    }
  }

  SpatialGrid grid{2.f, 64, GetParam()};
  std::map<std::uint32_t, Aabb> boxes;
};

TEST_P(SpatialGridAgainstAList, PlaceMoveAndRemoveInAnyOrder) {
  std::mt19937 rng(7);
  std::uint32_t next = 0;
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 200; ++i) Place(next++, RandomBox(rng, 60.f, round % 2 ? 1.f : (i % 20 == 0 ? 40.f : 5.f)));
    std::vector<std::uint32_t> items;
    for (const auto& [item, box] : boxes) items.push_back(item);
    std::shuffle(items.begin(), items.end(), rng);
    for (std::size_t i = 0; i < items.size() / 3; ++i) Remove(items[i]);
    for (std::size_t i = items.size() / 3; i < items.size() / 2; ++i) {
      // Small moves mostly stay in their cells; large ones cross many.
      const Aabb& was = boxes[items[i]];
      const glm::vec3 by = i % 2 ? glm::vec3(0.05f, 0.f, -0.03f) : glm::vec3(17.f, 0.f, -9.f);
      Place(items[i], Aabb{was.lo + by, was.hi + by});
    }
    Check(rng, ("round " + std::to_string(round)).c_str());
  }
  for (std::uint32_t item = 0; item < next; ++item) Remove(item);
  bool offered = false;
  grid.Query(Aabb{glm::vec3(-1e3f), glm::vec3(1e3f)}, 3u, [&](std::uint32_t) { offered = true; });
  grid.Ray(glm::vec3(-100.f, 0.f, 0.f), glm::vec3(1.f, 0.f, 0.f), 1e4f, 3u, [&](std::uint32_t) {
    offered = true;
    return 1e4f;
  });
  EXPECT_FALSE(offered) << "rule: a removed item is never offered";
}

TEST_P(SpatialGridAgainstAList, CellsEmptiedAndFilledAgainAnswerAsNew) {
  // A dense block across zero on every axis (cells below zero share groups with cells above
  // only by mistake), emptied in an order other than it was filled, then filled again
  // elsewhere and back: what was taken out is never offered, what is put back always is.
  std::mt19937 rng(11);
  std::uint32_t next = 0;
  for (int x = -9; x <= 9; ++x)
    for (int z = -9; z <= 9; ++z) {
      const glm::vec3 lo(1.5f * static_cast<float>(x), -1.2f + 0.1f * static_cast<float>(z % 3),
                         1.5f * static_cast<float>(z));
      Place(next++, Aabb{lo, lo + glm::vec3(1.2f, 2.5f, 0.9f)});
    }
  Check(rng, "filled");
  std::vector<std::uint32_t> items(next);
  for (std::uint32_t i = 0; i < next; ++i) items[i] = i;
  std::shuffle(items.begin(), items.end(), rng);
  for (std::size_t i = 0; i < items.size(); ++i) {
    Remove(items[i]);
    if (i % 97 == 0) Check(rng, ("emptying, " + std::to_string(i) + " out").c_str());
  }
  Check(rng, "emptied");
  for (std::uint32_t i = 0; i < next; ++i) {
    const float at = static_cast<float>(i % 40) * 3.1f - 60.f;
    Place(i, Aabb{glm::vec3(at, 0.f, -at), glm::vec3(at + 0.5f, 1.f, -at + 0.5f)});
  }
  Check(rng, "filled elsewhere");
  for (std::uint32_t i = 0; i < next; i += 2) Remove(i);
  Check(rng, "half out again");
}

TEST_P(SpatialGridAgainstAList, ItemsOnCellFacesAndFarAwayAreFound) {
  // Faces exactly on cell boundaries (of the grid with its corner at the origin), and items
  // past the reach of cell numbers, kept aside.
  Place(0, Aabb{glm::vec3(2.f, 0.f, 0.f), glm::vec3(4.f, 2.f, 2.f)});
  Place(1, Aabb{glm::vec3(-2.f, -2.f, -2.f), glm::vec3(0.f, 0.f, 0.f)});
  Place(2, Aabb{glm::vec3(1e8f, 0.f, 0.f), glm::vec3(1e8f + 1.f, 1.f, 1.f)});
  Place(3, Aabb{glm::vec3(4.f, 0.f, 0.f), glm::vec3(4.f, 0.f, 0.f)});  // a point on a corner
  std::mt19937 rng(1);
  Check(rng, "faces");
  std::set<std::uint32_t> found;
  grid.Query(Aabb{glm::vec3(4.f, 0.f, 0.f), glm::vec3(4.f, 0.f, 0.f)}, 3u,
             [&](std::uint32_t item) { found.insert(item); });
  EXPECT_TRUE(found.count(0) && found.count(3));
  found.clear();
  grid.Ray(glm::vec3(0.f, 1.f, 1.f), glm::vec3(1.f, 0.f, 0.f), 2.f, 3u, [&](std::uint32_t item) {
    found.insert(item);
    return 2.f;
  });
  EXPECT_TRUE(found.count(0)) << "a ray that ends exactly on a face reaches it";
}

TEST_P(SpatialGridAgainstAList, AnItemPlacedAgainOnAnotherLayerIsFoundThereOnly) {
  const Aabb box{glm::vec3(0.f), glm::vec3(1.f)};
  grid.Place(7, box, 0);
  grid.Place(7, box, 1);  // the same cells, another layer
  std::vector<std::uint32_t> onFirst, onSecond;
  grid.Query(box, 1u, [&](std::uint32_t item) { onFirst.push_back(item); });
  grid.Query(box, 2u, [&](std::uint32_t item) { onSecond.push_back(item); });
  EXPECT_TRUE(onFirst.empty());
  EXPECT_EQ(onSecond, (std::vector<std::uint32_t>{7u}));
}

TEST_P(SpatialGridAgainstAList, RayLimitPassesOverFartherCells) {
  for (std::uint32_t i = 0; i < 20; ++i) {
    const float x = 3.f + 4.f * static_cast<float>(i);
    Place(i, Aabb{glm::vec3(x, -0.5f, -0.5f), glm::vec3(x + 1.f, 0.5f, 0.5f)});
  }
  std::vector<std::uint32_t> visited;
  // The first box hit sets the limit to where it starts: cells beyond are not looked at.
  grid.Ray(glm::vec3(0.f), glm::vec3(1.f, 0.f, 0.f), 100.f, 3u, [&](std::uint32_t item) {
    visited.push_back(item);
    return item == 0u ? 3.f : 100.f;
  });
  EXPECT_EQ(visited, (std::vector<std::uint32_t>{0u}));
}

INSTANTIATE_TEST_SUITE_P(Corners, SpatialGridAgainstAList,
                         ::testing::Values(glm::vec3(0.f), glm::vec3(0.3f, -1.f, 0.7f)), [](const auto& info) {
                           return info.index == 0 ? std::string("AtTheOrigin") : std::string("Off");
                         });

}  // namespace
