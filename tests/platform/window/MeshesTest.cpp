// The unit shapes: inside the unit box and reaching it, unit normals pointing outwards, and
// triangles wound the way the renderer culls (counter-clockwise seen from outside).
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <ostream>
#include <string>

#include "platform/window/Meshes.h"

using engine::ShapeKind;

namespace {

struct ShapeCase {
  const char* name;
  ShapeKind kind;
  float aspect;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, FillTheUnitBox) {
  const auto m = engine::BuildShape(GetParam().kind, GetParam().aspect);
  ASSERT_FALSE(m.indices.empty());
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
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
  int checked = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-7f) continue;  // a sliver at a pole
    const glm::vec3 n = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(face, n), 0.f) << "triangle " << i / 3 << " is wound inwards";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

class ClosedShapes : public Shapes {};

TEST_P(ClosedShapes, PointOutwards) {
  const auto m = engine::BuildShape(GetParam().kind, GetParam().aspect);
  ASSERT_TRUE(m.closed);
  for (const auto& v : m.vertices) {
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
auto CaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Closed, Shapes, ::testing::ValuesIn(kClosed), CaseName);
INSTANTIATE_TEST_SUITE_P(Flat, Shapes, ::testing::Values(ShapeCase{"Plane", ShapeKind::Plane, 2.f}), CaseName);
INSTANTIATE_TEST_SUITE_P(All, ClosedShapes, ::testing::ValuesIn(kClosed), CaseName);

TEST(ShapeNames, SceneNamesAndUnknownOnes) {
  ShapeKind k{};
  EXPECT_TRUE(engine::ParseShapeKind("capsule", k));
  EXPECT_EQ(k, ShapeKind::Capsule);
  EXPECT_TRUE(engine::ParseShapeKind("box", k));
  EXPECT_EQ(k, ShapeKind::Box);
  EXPECT_FALSE(engine::ParseShapeKind("Box", k));  // names are exact, as in scene data
  EXPECT_FALSE(engine::ParseShapeKind("torus", k));
}

}  // namespace
