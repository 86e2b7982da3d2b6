// The draw calls worked out before any GL call: boxes in world space, the view's frustum,
// the fog's far distance, which lamps reach a call (and which are left out when too many do),
// whether a spot's cone reaches it, which meshes are tiled, and the frame's list: what is
// skipped, in which order the rest is drawn, and that no call loses a light that reaches it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Render.h"
#include "platform/window/DrawList.h"
#include "platform/window/SceneView.h"
#include "support/TestEngine.h"

using engine::DrawCall;
using engine::DrawList;
using engine::Frustum;
using engine::PointLightData;
using engine::SceneObject;
using engine::ShapeKind;
using engine::SpotLightData;
using engine::WorldBox;
using testing_support::TestEngine;

namespace {

glm::mat4 Model(glm::vec3 at, glm::vec3 size, float yawDegrees = 0.f) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), at);
  m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
  return glm::scale(m, size);
}

// The nearest of many points spread over the box: the true distance, to within the spacing.
float SampledDistance(const WorldBox& b, glm::vec3 p) {
  float best = std::numeric_limits<float>::infinity();
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j)
      for (int k = 0; k <= 10; ++k) {
        const glm::vec3 t = glm::vec3(i, j, k) / 5.f - 1.f;  // -1..1
        best = std::min(best, glm::distance(p, b.centre + b.half * t));
      }
  return best;
}

// --- World boxes ---

struct DistanceCase {
  const char* name;
  glm::mat4 model;
  glm::vec3 point;
  float expected;
};
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class BoxDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(BoxDistance, IsTheDistanceToTheNearestPoint) {
  const DistanceCase& c = GetParam();
  EXPECT_NEAR(WorldBox::FromModel(c.model).DistanceTo(c.point), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxDistance,
    ::testing::Values(DistanceCase{"Inside", Model({0, 0, 0}, {2, 2, 2}), {0.5f, 0.5f, 0.5f}, 0.f},
                      DistanceCase{"InFrontOfAFace", Model({0, 0, 0}, {2, 2, 2}), {0, 0, 4}, 3.f},
                      DistanceCase{"OffACorner", Model({0, 0, 0}, {2, 2, 2}), {2, 2, 2}, std::sqrt(3.f)},
                      // A wall 8 long along x, turned to run along z: a point 3 along x is 2.9 off it.
                      DistanceCase{"TurnedWall", Model({0, 1.5f, 0}, {8, 3, 0.2f}, 90.f), {3, 1.5f, 1}, 2.9f},
                      DistanceCase{"FlatOnTheFloor", Model({0, 0, 0}, {4, 0, 4}), {1, 2, 1}, 2.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldBoxes, ATileIsItsRectangleInWorldSpace) {
  const glm::mat4 floor = Model({10, 0, 0}, {8, 0.2f, 8});
  engine::MeshTile tile;  // the top face's quarter towards +x +z
  tile.centre = {0.25f, 0.5f, 0.25f};
  tile.halfU = {0.25f, 0, 0};
  tile.halfV = {0, 0, 0.25f};
  const WorldBox b = WorldBox::FromTile(floor, tile);
  EXPECT_NEAR(b.centre.x, 12.f, 1e-5f);
  EXPECT_NEAR(b.centre.y, 0.1f, 1e-5f);
  EXPECT_NEAR(b.DistanceTo({12, 2.1f, 2}), 2.f, 1e-4f);  // straight above it
  EXPECT_NEAR(b.DistanceTo({8, 0.1f, 2}), 2.f, 1e-4f);   // beside it, over the other quarter
  EXPECT_NEAR(b.Radius(), std::sqrt(8.f), 1e-4f);
}

TEST(WorldBoxes, ASkewedBoxIsNeverFartherThanItIs) {
  // A child turned inside a stretched parent: its edges are no longer square to each other.
  const glm::mat4 model = glm::scale(glm::mat4(1.f), {3, 1, 1}) *
                          glm::rotate(glm::mat4(1.f), glm::radians(30.f), glm::vec3(0, 1, 0)) *
                          glm::scale(glm::mat4(1.f), {2, 1, 0.5f});
  const WorldBox b = WorldBox::FromModel(model);
  for (const glm::vec3 p : {glm::vec3(5, 0, 0), glm::vec3(0, 3, 0), glm::vec3(-4, 1, 3), glm::vec3(1, 0, 0.2f)}) {
    EXPECT_LE(b.DistanceTo(p), SampledDistance(b, p) + 1e-4f) << p.x << "," << p.y << "," << p.z;
  }
}

// --- The view's frustum ---

struct FrustumCase {
  const char* name;
  glm::vec3 at, size;
  bool touches;
};
void PrintTo(const FrustumCase& c, std::ostream* os) { *os << c.name; }

class ViewFrustum : public ::testing::TestWithParam<FrustumCase> {};

TEST_P(ViewFrustum, KeepsWhatCanBeSeen) {
  // The eye at the origin looking along +z, 70 degrees high, 16:9, 0.05 to 40 m, as the scene's camera.
  const glm::mat4 view = glm::lookAtLH(glm::vec3(0.f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(70.f), 16.f / 9.f, 0.05f, 40.f);
  const Frustum frustum(projection * view);
  const FrustumCase& c = GetParam();
  EXPECT_EQ(frustum.Touches(WorldBox::FromModel(Model(c.at, c.size))), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ViewFrustum,
                         ::testing::Values(FrustumCase{"Ahead", {0, 0, 5}, {1, 1, 1}, true},
                                           FrustumCase{"Behind", {0, 0, -5}, {1, 1, 1}, false},
                                           FrustumCase{"FarOffToTheRight", {30, 0, 5}, {1, 1, 1}, false},
                                           FrustumCase{"FarOffToTheLeft", {-30, 0, 5}, {1, 1, 1}, false},
                                           FrustumCase{"WellBelow", {0, -20, 5}, {1, 1, 1}, false},
                                           FrustumCase{"WellAbove", {0, 20, 5}, {1, 1, 1}, false},
                                           FrustumCase{"BeyondTheFarClip", {0, 0, 45}, {1, 1, 1}, false},
                                           FrustumCase{"ReachingInFromTheSide", {6, 0, 5}, {10, 1, 1}, true},
                                           FrustumCase{"AroundTheEye", {0, 0, 0}, {4, 4, 4}, true},
                                           FrustumCase{"StraddlingTheFarClip", {0, 0, 40}, {1, 1, 2}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Fog and fall-off ---

TEST(Fog, FarDistanceIsWhereTheFogLeavesNothingVisible) {
  const float density = 0.11f;
  const float far = engine::FogFarDistance(density);
  auto fogFactor = [&](float d) { return std::exp(-(density * d) * (density * d)); };
  // Less than a quarter of an 8-bit step of a surface lit three times white...
  EXPECT_LT(fogFactor(far) * 3.f, 0.25f / 255.f);
  // ...but not much farther than that: the house is still drawn where it shows.
  EXPECT_GT(fogFactor(far * 0.8f) * 3.f, 0.25f / 255.f);
  EXPECT_NEAR(engine::FogFarDistance(density * 2.f), far / 2.f, 1e-3f);
  for (const float none : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_TRUE(std::isinf(engine::FogFarDistance(none))) << none;
}

TEST(Falloff, FullAtTheLampNothingFromTheRangeOn) {
  EXPECT_FLOAT_EQ(engine::LightFalloff(0.f, 5.f), 1.f);
  EXPECT_EQ(engine::LightFalloff(5.f, 5.f), 0.f);
  EXPECT_EQ(engine::LightFalloff(7.f, 5.f), 0.f);
  EXPECT_EQ(engine::LightFalloff(1.f, 0.f), 0.f);
  float last = 1.f;
  for (float d = 0.5f; d < 5.f; d += 0.5f) {
    const float f = engine::LightFalloff(d, 5.f);
    EXPECT_LT(f, last) << d;
    EXPECT_GT(f, 0.f) << d;
    last = f;
  }
}

// --- Which lamps light a call ---

PointLightData Lamp(glm::vec3 at, float range, float brightness = 1.f) {
  return {at, range, glm::vec3(brightness)};
}

std::vector<std::uint8_t> Select(const WorldBox& box, const std::vector<PointLightData>& lamps,
                                 std::size_t* dropped = nullptr) {
  std::array<std::uint8_t, engine::kMaxDrawPointLights> out{};
  const std::size_t n = engine::SelectPointLights(box, lamps, out, dropped);
  return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST(PointLightSelection, OnlyLampsWhoseRangeReachesTheBox) {
  const WorldBox floor = WorldBox::FromModel(Model({0, 0, 0}, {8, 0.2f, 8}));
  const std::vector<PointLightData> lamps = {
      Lamp({0, 2.5f, 0}, 5.f),    // 0: above the middle
      Lamp({7, 1, 0}, 4.f),       // 1: 3 m off the edge, reaching 1 m in
      Lamp({9, 1, 0}, 4.f),       // 2: 5 m off the edge: reaches nothing
      Lamp({0, 1, 0}, 4.f, 0.f),  // 3: black
  };
  EXPECT_EQ(Select(floor, lamps), (std::vector<std::uint8_t>{0, 1}));
}

TEST(PointLightSelection, StrongestAtTheBoxFirst) {
  const WorldBox table = WorldBox::FromModel(Model({0, 0.4f, 0}, {1, 0.8f, 1}));
  const std::vector<PointLightData> lamps = {
      Lamp({3, 1, 0}, 6.f, 1.f),   // 0: dim and 2.5 m off
      Lamp({0, 2, 0}, 6.f, 1.f),   // 1: dim and 1.2 m above
      Lamp({4, 1, 0}, 6.f, 20.f),  // 2: bright and 3.5 m off
  };
  EXPECT_EQ(Select(table, lamps), (std::vector<std::uint8_t>{2, 1, 0}));
}

TEST(PointLightSelection, OnATieTheNearerFirst) {
  const WorldBox box = WorldBox::FromModel(Model({0, 0, 0}, {1, 1, 1}));
  // Lamp 0 is farther but brighter so that both arrive equally bright: the nearer one leads.
  const float dNear = 1.f, dFar = 2.f, range = 5.f;
  const float brightFar = engine::LightFalloff(dNear, range) / engine::LightFalloff(dFar, range);
  const std::vector<PointLightData> lamps = {Lamp({0, 0.5f + dFar, 0}, range, brightFar),
                                             Lamp({0, 0.5f + dNear, 0}, range, 1.f)};
  const auto chosen = Select(box, lamps);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0], 1u);
}

TEST(PointLightSelection, TooManyKeepsTheStrongestAndCountsTheRest) {
  const WorldBox box = WorldBox::FromModel(Model({0, 0, 0}, {1, 1, 1}));
  std::vector<PointLightData> lamps;
  for (int i = 0; i < 12; ++i) lamps.push_back(Lamp({0, 1, 0}, 6.f, 1.f + static_cast<float>(i)));  // brighter and brighter
  std::size_t dropped = 0;
  const auto chosen = Select(box, lamps, &dropped);
  ASSERT_EQ(chosen.size(), engine::kMaxDrawPointLights);
  for (std::size_t k = 0; k < chosen.size(); ++k) EXPECT_EQ(chosen[k], 11u - k) << k;
  EXPECT_EQ(dropped, 4u);
  // A smaller list keeps fewer, still the strongest.
  std::array<std::uint8_t, 2> two{};
  ASSERT_EQ(engine::SelectPointLights(box, lamps, two), 2u);
  EXPECT_EQ(two[0], 11u);
  EXPECT_EQ(two[1], 10u);
}

// --- Spots ---

struct SpotCase {
  const char* name;
  glm::vec3 at, size;
  bool reaches;
};
void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class SpotCone : public ::testing::TestWithParam<SpotCase> {};

TEST_P(SpotCone, ReachesWhatIsInRangeAndInTheCone) {
  SpotLightData torch;  // at the origin looking along +z, 46 degrees across, 13 m
  torch.direction = {0, 0, 1};
  torch.range = 13.f;
  torch.cosOuter = std::cos(glm::radians(23.f));
  const SpotCase& c = GetParam();
  EXPECT_EQ(engine::SpotReaches(torch, WorldBox::FromModel(Model(c.at, c.size))), c.reaches);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SpotCone,
                         ::testing::Values(SpotCase{"Ahead", {0, 0, 5}, {1, 1, 1}, true},
                                           SpotCase{"Behind", {0, 0, -5}, {1, 1, 1}, false},
                                           SpotCase{"BeyondTheRange", {0, 0, 15}, {1, 1, 1}, false},
                                           SpotCase{"BesideTheCone", {5, 0, 5}, {1, 1, 1}, false},
                                           SpotCase{"PokingIntoTheCone", {4, 0, 5}, {4, 1, 1}, true},
                                           SpotCase{"AroundTheLight", {0, 0, 0}, {1, 1, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Meshes ---

engine::DrawItem Item(ShapeKind shape, glm::vec3 size, float alpha = 1.f) {
  engine::DrawItem item;
  item.shape = shape;
  item.model = Model({0, 0, 0}, size);
  item.color.a = alpha;
  return item;
}

TEST(MeshKeys, LongOpaqueBoxesAndPlanesAreTiledAlongTheirLength) {
  EXPECT_EQ(engine::MeshKeyFor(Item(ShapeKind::Box, {1, 1, 1})).tiles, glm::ivec3(1));
  EXPECT_EQ(engine::MeshKeyFor(Item(ShapeKind::Box, {40, 3, 0.2f})).tiles, glm::ivec3(10, 1, 1));
  EXPECT_EQ(engine::MeshKeyFor(Item(ShapeKind::Box, {40.4f, 0.1f, 16.4f})).tiles, glm::ivec3(11, 1, 5));
  EXPECT_EQ(engine::MeshKeyFor(Item(ShapeKind::Plane, {8, 8, 8})).tiles, glm::ivec3(2, 1, 2));
  // See-through things are drawn whole, back to front; round things are never tiled.
  EXPECT_EQ(engine::MeshKeyFor(Item(ShapeKind::Box, {40, 3, 0.2f}, 0.5f)).tiles, glm::ivec3(1));
  EXPECT_EQ(engine::MeshKeyFor(Item(ShapeKind::Cylinder, {10, 10, 10})).tiles, glm::ivec3(1));
}

TEST(MeshKeys, CapsulesByTheirProportionsToATenth) {
  engine::DrawItem capsule = Item(ShapeKind::Capsule, {1, 3, 1});
  capsule.capsuleAspect = 2.96f;
  EXPECT_EQ(engine::MeshKeyFor(capsule).aspectTenths, 30);
  EXPECT_FLOAT_EQ(engine::MeshKeyFor(capsule).Aspect(), 3.f);
  capsule.capsuleAspect = 0.2f;  // squat: a sphere
  EXPECT_EQ(engine::MeshKeyFor(capsule).aspectTenths, 10);
  capsule.capsuleAspect = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(engine::MeshKeyFor(capsule).aspectTenths, 20);
}

// --- The frame's list, from a scene ---

class FrameDrawList : public ::testing::Test {
 protected:
  FrameDrawList() {
    SceneObject& eye = t.engine.CreateObject("Eye");
    eye.SetLocalPosition({0, 1.6f, 0});
    camera = eye.AddComponent<engine::Camera>();
    camera->farClip = 60.f;
  }
  engine::MeshRenderer* Shape(const std::string& name, glm::vec3 at, glm::vec3 size, const std::string& shape = "box") {
    SceneObject& o = t.engine.CreateObject(name);
    o.SetLocalPosition(at);
    auto* mr = o.AddComponent<engine::MeshRenderer>();
    mr->shape = shape;
    mr->size = size;
    auto mat = std::make_shared<engine::Material>();
    mat->color = {0.5f, 0.5f, 0.5f, 1.f};
    mr->material = mat;
    return mr;
  }
  void Material(engine::MeshRenderer* mr, glm::vec4 color, glm::vec3 emissive = glm::vec3(0.f)) {
    auto mat = std::make_shared<engine::Material>();
    mat->color = color;
    mat->emissive = emissive;
    mr->material = mat;
  }
  engine::Light* PointLamp(glm::vec3 at, float range) {
    SceneObject& o = t.engine.CreateObject("Lamp");
    o.SetLocalPosition(at);
    auto* l = o.AddComponent<engine::Light>();
    l->range = range;
    return l;
  }
  void Build() {
    view = engine::GatherSceneView(t.engine, 16.f / 9.f);
    list.Build(view, 0.11f);
  }
  std::vector<std::string> Names(const std::vector<DrawCall>& calls) const {
    std::vector<std::string> names;
    for (const DrawCall& c : calls) {
      for (const auto& up : t.engine.AllObjects()) {
        auto* mr = up->GetComponent<engine::MeshRenderer>();
        if (!mr) continue;
        // Items follow the scene's order; match by position.
        if (glm::distance(glm::vec3(c.item->model[3]), up->Position() + mr->offset) < 1e-4f) names.push_back(up->Name());
      }
    }
    return names;
  }

  TestEngine t;
  engine::Camera* camera = nullptr;
  engine::SceneView view;
  DrawList list;
};

TEST_F(FrameDrawList, NothingWithoutACamera) {
  camera->SetEnabled(false);
  Shape("Crate", {0, 0, 3}, {1, 1, 1});
  Build();
  EXPECT_TRUE(list.opaque().empty());
  EXPECT_TRUE(list.blended().empty());
}

TEST_F(FrameDrawList, OpaqueFrontToBackThenSeeThroughBackToFront) {
  Shape("Far", {0, 1, 12}, {1, 1, 1});
  Shape("Near", {0, 1, 3}, {1, 1, 1});
  Shape("Middle", {0, 1, 6}, {1, 1, 1});
  Material(Shape("GlassNear", {1, 1, 4}, {1, 1, 0.1f}), {0.5f, 0.5f, 0.8f, 0.4f});
  Material(Shape("GlassFar", {1, 1, 9}, {1, 1, 0.1f}), {0.5f, 0.5f, 0.8f, 0.4f});
  Build();
  EXPECT_EQ(Names(list.opaque()), (std::vector<std::string>{"Near", "Middle", "Far"}));
  EXPECT_EQ(Names(list.blended()), (std::vector<std::string>{"GlassFar", "GlassNear"}));
  for (const DrawCall& c : list.blended()) EXPECT_FALSE(c.cullBackFaces);
}

TEST_F(FrameDrawList, SkipsWhatIsOutOfViewOrLostInTheFog) {
  Shape("Ahead", {0, 1, 5}, {1, 1, 1});
  Shape("Behind", {0, 1, -5}, {1, 1, 1});
  Shape("InTheFog", {0, 1, 35}, {1, 1, 1});
  // Glowing things carry through the fog; see-through ones tint what is behind them.
  Material(Shape("LampInTheFog", {1, 1, 35}, {0.3f, 0.3f, 0.3f}), {1, 1, 1, 1}, {1, 0.8f, 0.5f});
  Material(Shape("GlassInTheFog", {-1, 1, 35}, {1, 1, 0.1f}), {1, 1, 1, 0.3f});
  Build();
  EXPECT_EQ(Names(list.opaque()), (std::vector<std::string>{"Ahead", "LampInTheFog"}));
  EXPECT_EQ(Names(list.blended()), (std::vector<std::string>{"GlassInTheFog"}));
  EXPECT_EQ(list.stats().outsideView, 1u);
  EXPECT_EQ(list.stats().inFog, 1u);
}

TEST_F(FrameDrawList, ALongFloorIsDrawnByTheTilesInViewEachWithItsOwnLamps) {
  // A corridor floor 40 m long under the eye, a lamp over each end.
  Shape("Floor", {0, -0.1f, 16}, {2.4f, 0.2f, 40});
  PointLamp({0, 2.6f, 0}, 4.f);
  PointLamp({0, 2.6f, 30}, 4.f);
  Build();
  ASSERT_FALSE(list.opaque().empty());
  const engine::MeshKey key = list.opaque()[0].mesh;
  EXPECT_TRUE(key.Tiled());
  const auto tiles = engine::TileLayout(key.shape, key.tiles);
  std::set<int> drawn;
  for (const DrawCall& c : list.opaque()) {
    ASSERT_GT(c.indexCount, 0);
    EXPECT_EQ(c.indexCount % 6, 0);
    for (int first = c.firstIndex; first < c.firstIndex + c.indexCount; first += 6) drawn.insert(first);
    EXPECT_LE(c.lights.pointCount, 1u) << "no tile is near both lamps";
  }
  // The underside faces away, the tiles behind the eye are out of view, and the far end is
  // in the fog: only part of the floor is drawn, and only from the top.
  EXPECT_GT(list.stats().backFaces, 0u);
  EXPECT_GT(list.stats().outsideView, 0u);
  EXPECT_GT(list.stats().inFog, 0u);
  for (const auto& tile : tiles) {
    if (drawn.count(tile.firstIndex)) {
      EXPECT_GE(tile.normal.y, 0.f) << "an underside tile is drawn";
    }
  }
  // The tile under the eye is the first call and has the near lamp.
  EXPECT_LT(list.opaque()[0].distance, 1.7f);
  ASSERT_EQ(list.opaque()[0].lights.pointCount, 1u);
  EXPECT_EQ(view.points[list.opaque()[0].lights.points[0]].position.z, 0.f);
}

TEST_F(FrameDrawList, NoCallLosesALampThatReachesIt) {
  // A room of walls, floor, ceiling and furniture under six lamps; the eye turned about.
  Shape("Floor", {0, -0.1f, 0}, {16, 0.2f, 12});
  Shape("Ceiling", {0, 3.05f, 0}, {16, 0.1f, 12});
  Shape("North", {0, 1.5f, 6}, {16, 3, 0.2f});
  Shape("South", {0, 1.5f, -6}, {16, 3, 0.2f});
  Shape("East", {8, 1.5f, 0}, {0.2f, 3, 12});
  Shape("West", {-8, 1.5f, 0}, {0.2f, 3, 12});
  for (int i = 0; i < 6; ++i) Shape("Chair" + std::to_string(i), {-6.f + 2.5f * i, 0.5f, 2}, {0.5f, 1, 0.5f}, "cylinder");
  for (int i = 0; i < 6; ++i) PointLamp({-6.f + 2.4f * i, 2.5f, i % 2 ? 3.f : -3.f}, 4.f + static_cast<float>(i % 3));
  for (const float yaw : {0.f, 90.f, 180.f, 270.f}) {
    camera->sceneObject().SetLocalRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    Build();
    EXPECT_EQ(list.stats().droppedLights, 0u);
    for (const DrawCall& c : list.opaque()) {
      // Every lamp within range of any corner of what the call draws is in the call.
      std::vector<glm::vec3> corners;
      if (c.mesh.Tiled()) {
        const auto tiles = engine::TileLayout(c.mesh.shape, c.mesh.tiles);
        for (const auto& tile : tiles) {
          if (tile.firstIndex < c.firstIndex || tile.firstIndex >= c.firstIndex + c.indexCount) continue;
          for (const float su : {-1.f, 1.f})
            for (const float sv : {-1.f, 1.f})
              corners.push_back(glm::vec3(c.item->model * glm::vec4(tile.centre + su * tile.halfU + sv * tile.halfV, 1)));
        }
      } else {
        const WorldBox b = WorldBox::FromModel(c.item->model);
        for (const float sx : {-1.f, 1.f})
          for (const float sy : {-1.f, 1.f})
            for (const float sz : {-1.f, 1.f}) corners.push_back(b.centre + b.half * glm::vec3(sx, sy, sz));
      }
      ASSERT_FALSE(corners.empty());
      for (std::size_t l = 0; l < view.points.size(); ++l) {
        bool reaches = false;
        for (const glm::vec3& p : corners) reaches |= glm::distance(p, view.points[l].position) < view.points[l].range;
        if (!reaches) continue;
        bool carried = false;
        for (std::size_t k = 0; k < c.lights.pointCount; ++k) carried |= c.lights.points[k] == l;
        EXPECT_TRUE(carried) << "lamp " << l << " reaches a call at yaw " << yaw << " but is not in it";
      }
    }
  }
}

TEST_F(FrameDrawList, TheFlashlightOnlyWhereItsConeReaches) {
  SceneObject& torch = t.engine.CreateObject("Flashlight", &camera->sceneObject());
  auto* spot = torch.AddComponent<engine::Light>();
  spot->type = "spot";
  spot->range = 13.f;
  spot->spotAngle = 46.f;
  Shape("Lit", {0, 1.6f, 5}, {1, 1, 1});
  Shape("Aside", {4, 1.6f, 4}, {1, 1, 1});  // in view (45 degrees off), outside the 23-degree cone
  Build();
  ASSERT_EQ(Names(list.opaque()), (std::vector<std::string>{"Lit", "Aside"}));
  ASSERT_EQ(list.opaque()[0].lights.spotCount, 1u);
  EXPECT_EQ(list.opaque()[0].lights.spots[0], 0u);
  EXPECT_EQ(list.opaque()[1].lights.spotCount, 0u);
}

}  // namespace
