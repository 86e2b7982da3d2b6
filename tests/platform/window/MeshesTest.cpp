// The unit shapes: inside the unit box and reaching it, unit normals pointing outwards, and
// triangles wound the way the renderer culls (counter-clockwise seen from outside).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <ostream>
#include <string>

#include "platform/window/Meshes.h"

using engine::ShapeKind;

namespace {

// Builds unit shapes as meshes and judges them by geometry alone: extents, normals, winding and
// area, not vertex counts. Two case tables drive the parameterised tests. ShapeCase feeds
// BuildShape for whole shapes, and TiledCase feeds both TileLayout and BuildTiledShape, whose
// results must agree tile by tile through firstIndex. Each test builds its own meshes, so no state
// passes between tests.
struct ShapeCase {
  const char* name;
  ShapeKind kind;
  float aspect;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase; failures then show the case's name.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, FillTheUnitBox) {
  const auto m = engine::BuildShape(GetParam().kind, GetParam().aspect);
  ASSERT_FALSE(m.indices.empty());
  // Both start beyond the far side of the box, so the first vertex replaces them.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int a = 0; a < 3; ++a) {
    if (GetParam().kind == ShapeKind::Plane && a == 1) continue;  // flat
    EXPECT_NEAR(lo[a], -0.5f, 1e-4f) << "axis " << a;
    EXPECT_NEAR(hi[a], 0.5f, 1e-4f) << "axis " << a;
  }
}

TEST_P(Shapes, NormalsAreUnitAndTrianglesFaceTheirNormals) {
  const auto m = engine::BuildShape(GetParam().kind, GetParam().aspect);
  // Whole triples only, or the reads at i + 1 and i + 2 below could run past the end.
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
  int checked = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    // The direction follows the winding: swapping two corners would flip it.
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // Without area there is no direction; the dot product would be about zero and fail the strict
    // check.
    if (glm::length(face) < 1e-7f) continue;  // a sliver at a pole
    // On curved shapes the corner normals differ, so their sum stands for the triangle. Only the
    // sign of the dot product counts, so it needs no normalising.
    const glm::vec3 n = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(face, n), 0.f) << "triangle " << i / 3 << " is wound inwards";
    ++checked;
  }
  // Fails a mesh made of slivers alone, which would otherwise pass unchecked.
  EXPECT_GT(checked, 0);
}

// A fixture type of its own, so that these tests can be instantiated without the plane, which is
// not closed.
class ClosedShapes : public Shapes {};

TEST_P(ClosedShapes, PointOutwards) {
  const auto m = engine::BuildShape(GetParam().kind, GetParam().aspect);
  ASSERT_TRUE(m.closed);
  for (const auto& v : m.vertices) {
    // The shapes are centred on the origin, so a vertex's position doubles as its outward
    // direction; a vertex at the centre has none.
    if (glm::length(v.position) > 1e-4f) {
      EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f);
    }
  }
}

const ShapeCase kClosed[] = {{"Box", ShapeKind::Box, 2.f},
                             {"Cylinder", ShapeKind::Cylinder, 2.f},
                             {"Sphere", ShapeKind::Sphere, 2.f},
                             {"Capsule", ShapeKind::Capsule, 3.f},
                             {"SquatCapsule", ShapeKind::Capsule, 0.5f}};
// Generic, so it names both ShapeCase and TiledCase. Names must be unique within an instantiation
// and valid in a test name.
auto CaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Closed, Shapes, ::testing::ValuesIn(kClosed), CaseName);
INSTANTIATE_TEST_SUITE_P(Flat, Shapes, ::testing::Values(ShapeCase{"Plane", ShapeKind::Plane, 2.f}), CaseName);
INSTANTIATE_TEST_SUITE_P(All, ClosedShapes, ::testing::ValuesIn(kClosed), CaseName);

// --- Tiled boxes and planes ---

struct TiledCase {
  const char* name;
  ShapeKind kind;
  glm::ivec3 tiles;
  int expectedTiles;
  float area;  // of the whole surface in unit space
};
void PrintTo(const TiledCase& c, std::ostream* os) { *os << c.name; }

class TiledShapes : public ::testing::TestWithParam<TiledCase> {};

TEST_P(TiledShapes, EveryTileDrawsItsOwnRectangleFacingOutwards) {
  const TiledCase& c = GetParam();
  const auto tiles = engine::TileLayout(c.kind, c.tiles);
  const auto m = engine::BuildTiledShape(c.kind, c.tiles);
  ASSERT_EQ(static_cast<int>(tiles.size()), c.expectedTiles);
  // Two triangles for each tile, with no indices left over.
  ASSERT_EQ(m.indices.size(), tiles.size() * 6);
  EXPECT_EQ(m.closed, c.kind != ShapeKind::Plane);
  float area = 0.f;
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const auto& tile = tiles[t];
    EXPECT_EQ(tile.firstIndex, static_cast<int>(t * 6));
    // halfU and halfV are half edges, so the area is four times their cross product: halves of 0.5
    // give 4 * 0.25 = 1, a whole unit face.
    area += 4.f * glm::length(glm::cross(tile.halfU, tile.halfV));
    EXPECT_NEAR(glm::dot(glm::normalize(glm::cross(tile.halfU, tile.halfV)), tile.normal), 1.f, 1e-5f);
    float triangles = 0.f;
    for (int k = 0; k < 6; k += 3) {
      const auto& a = m.vertices[m.indices[static_cast<std::size_t>(tile.firstIndex + k)]];
      const auto& b = m.vertices[m.indices[static_cast<std::size_t>(tile.firstIndex + k + 1)]];
      const auto& d = m.vertices[m.indices[static_cast<std::size_t>(tile.firstIndex + k + 2)]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      EXPECT_GT(glm::dot(face, tile.normal), 0.f) << "tile " << t << " is wound inwards";
      triangles += 0.5f * glm::length(face);
      for (const auto* v : {&a, &b, &d}) {
        EXPECT_EQ(v->normal, tile.normal);
        // Inside the tile's rectangle.
        const glm::vec3 off = v->position - tile.centre;
        EXPECT_NEAR(glm::dot(off, tile.normal), 0.f, 1e-6f);
        // Projecting onto the unit edge direction gives the distance from the centre along that
        // edge, at most half the edge.
        EXPECT_LE(std::abs(glm::dot(off, glm::normalize(tile.halfU))), glm::length(tile.halfU) + 1e-6f);
        EXPECT_LE(std::abs(glm::dot(off, glm::normalize(tile.halfV))), glm::length(tile.halfV) + 1e-6f);
      }
    }
    // Corners within the rectangle are not enough, as smaller triangles would pass too; the areas
    // must also match.
    EXPECT_NEAR(triangles, 4.f * glm::length(glm::cross(tile.halfU, tile.halfV)), 1e-5f) << "tile " << t;
  }
  EXPECT_NEAR(area, c.area, 1e-4f);
}

TEST_P(TiledShapes, CoverTheSameSurfaceAsTheWholeShape) {
  const TiledCase& c = GetParam();
  const auto whole = engine::BuildShape(c.kind);
  const auto tiled = engine::BuildTiledShape(c.kind, c.tiles);
  // Same corners: the tiled mesh reaches exactly as far, and no farther, on every axis.
  glm::vec3 lo(1e9f), hi(-1e9f), tlo(1e9f), thi(-1e9f);
  for (const auto& v : whole.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (const auto& v : tiled.vertices) {
    tlo = glm::min(tlo, v.position);
    thi = glm::max(thi, v.position);
  }
  // Compared exactly: outer tile edges must land on the same floats as the whole shape, without
  // rounding drift from adding up tile widths.
  EXPECT_EQ(lo, tlo);
  EXPECT_EQ(hi, thi);
}

// A box has 2 * (xy + yz + zx) tiles: 11, 1, 5 gives 2 * (11 + 5 + 55) = 142. A plane has x * z
// and ignores y: 3 * 2 = 6. Counts below one act as one. The area stays the same however finely
// the surface is cut.
INSTANTIATE_TEST_SUITE_P(Tiles, TiledShapes,
                         ::testing::Values(TiledCase{"WholeBox", ShapeKind::Box, {1, 1, 1}, 6, 6.f},
                                           TiledCase{"LongWall", ShapeKind::Box, {10, 1, 1}, 42, 6.f},
                                           TiledCase{"Ceiling", ShapeKind::Box, {11, 1, 5}, 142, 6.f},
                                           TiledCase{"Plane", ShapeKind::Plane, {3, 7, 2}, 6, 1.f},
                                           TiledCase{"CountsBelowOne", ShapeKind::Box, {0, -2, 1}, 6, 6.f}),
                         CaseName);

TEST(TiledShapeKinds, OnlyBoxesAndPlanesHaveTiles) {
  EXPECT_FALSE(engine::Tileable(ShapeKind::Sphere));
  EXPECT_TRUE(engine::TileLayout(ShapeKind::Cylinder, {3, 3, 3}).empty());
  EXPECT_TRUE(engine::Tileable(ShapeKind::Box));
  EXPECT_TRUE(engine::Tileable(ShapeKind::Plane));
}

TEST(ShapeNames, SceneNamesAndUnknownOnes) {
  // Shared by both successful parses, so the second must overwrite the first result.
  ShapeKind k{};
  EXPECT_TRUE(engine::ParseShapeKind("capsule", k));
  EXPECT_EQ(k, ShapeKind::Capsule);
  EXPECT_TRUE(engine::ParseShapeKind("box", k));
  EXPECT_EQ(k, ShapeKind::Box);
  EXPECT_FALSE(engine::ParseShapeKind("Box", k));  // names are exact, as in scene data
  EXPECT_FALSE(engine::ParseShapeKind("torus", k));
}

}  // namespace
