// What the renderer is given of the scene: the camera it looks through, the shapes that
// draw (active objects, enabled renderers, their transforms), and the lights with the
// flashlight first.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Render.h"
#include "platform/window/SceneView.h"
#include "support/TestEngine.h"

using engine::Camera;
using engine::Light;
using engine::MeshRenderer;
using engine::SceneObject;
using testing_support::TestEngine;

namespace {

// Builds small scenes in an engine held by the fixture and checks what GatherSceneView hands the
// renderer: camera, shapes and lights. A test first creates objects and components, then gathers,
// then inspects the returned view. Shape and AddLight return the component itself, so a test can
// still alter it, or reach its object through sceneObject(), before gathering. Nothing is pushed
// to the view when the scene changes, so a test that moves an object gathers again.
class SceneViewTest : public ::testing::Test {
 protected:
  MeshRenderer* Shape(const std::string& name, const std::string& shape, glm::vec3 at) {
    SceneObject& o = t.engine.CreateObject(name);
    o.SetLocalPosition(at);
    auto* mr = o.AddComponent<MeshRenderer>();
    mr->shape = shape;
    return mr;
  }
  Light* AddLight(SceneObject& o, const std::string& type) {
    auto* l = o.AddComponent<Light>();
    l->type = type;
    return l;
  }
  TestEngine t;
};

TEST_F(SceneViewTest, LooksThroughTheFirstEnabledCameraOnAnActiveObject) {
  SceneObject& off = t.engine.CreateObject("Off");
  // The two unusable cameras are created ahead of the good one, so a search that merely took the
  // first camera would pick the wrong object. This one fails on its component, the next on its
  // object.
  off.AddComponent<Camera>()->SetEnabled(false);
  SceneObject& hidden = t.engine.CreateObject("Hidden");
  hidden.AddComponent<Camera>();
  hidden.SetActive(false);
  SceneObject& eye = t.engine.CreateObject("Eye");
  eye.SetLocalPosition({1, 2, 3});
  eye.AddComponent<Camera>();
  const auto v = engine::GatherSceneView(t.engine, 16.f / 9.f);
  ASSERT_TRUE(v.camera.present);
  EXPECT_EQ(v.camera.object, &eye);
  // Something straight ahead (+Z) lands in the middle of the picture, in front of the eye.
  const glm::vec4 clip = v.camera.projection * v.camera.view * glm::vec4(1, 2, 8, 1);
  // The test point is 5 units ahead of the eye at (1, 2, 3) with the same x and y, so both offsets
  // are zero after the divide by w.
  EXPECT_NEAR(clip.x / clip.w, 0.f, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w, 0.f, 1e-5f);
  // A point behind the eye could also divide to the centre; the sign of w tells the two apart.
  EXPECT_GT(clip.w, 0.f);
  // Right of the eye (+X) is right on screen.
  const glm::vec4 right = v.camera.projection * v.camera.view * glm::vec4(3, 2, 8, 1);
  // This fixes the handedness. A right-handed view with +Y up that looks along +Z would put +X on
  // the left.
  EXPECT_GT(right.x / right.w, 0.f);
}

TEST_F(SceneViewTest, NoCameraNoView) {
  Shape("Floor", "box", {0, 0, 0});
  EXPECT_FALSE(engine::GatherSceneView(t.engine, 1.f).camera.present);
}

TEST_F(SceneViewTest, OnlyActiveObjectsWithEnabledRenderersDraw) {
  Shape("Shown", "box", {0, 0, 0});
  Shape("Disabled", "sphere", {0, 0, 0})->SetEnabled(false);
  Shape("Hidden", "cylinder", {0, 0, 0})->sceneObject().SetActive(false);
  Shape("Odd", "teapot", {0, 0, 0});
  const auto v = engine::GatherSceneView(t.engine, 1.f);
  ASSERT_EQ(v.items.size(), 1u);
  EXPECT_EQ(v.items[0].shape, engine::ShapeKind::Box);
  // An unrecognised shape name is left out of the items but counted. The disabled and hidden
  // shapes have known names and do not add to the count.
  EXPECT_EQ(v.unknownShapes, 1u);
}

TEST_F(SceneViewTest, ShapesFollowTheirTransformSizeOffsetAndMaterial) {
  MeshRenderer* door = Shape("Door", "box", {2, 0, 0});
  door->size = {1, 2, 0.1f};
  door->offset = {0.5f, 1, 0};
  auto mat = std::make_shared<engine::Material>();
  mat->color = {0.3f, 0.2f, 0.1f, 1.f};
  mat->emissive = {0.f, 0.5f, 0.f};
  door->material = mat;
  // The door swings 90 degrees about its hinge.
  door->sceneObject().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
  const auto v = engine::GatherSceneView(t.engine, 1.f);
  ASSERT_EQ(v.items.size(), 1u);
  const auto& item = v.items[0];
  const glm::vec3 centre = glm::vec3(item.model * glm::vec4(0, 0, 0, 1));
  // The quarter turn about Y takes the offset (0.5, 1, 0) to (0, 1, -0.5); adding the object's
  // position (2, 0, 0) gives (2, 1, -0.5).
  EXPECT_NEAR(centre.x, 2.f, 1e-5f);
  EXPECT_NEAR(centre.y, 1.f, 1e-5f);
  EXPECT_NEAR(centre.z, -0.5f, 1e-5f);  // the offset turned with the door
  EXPECT_FLOAT_EQ(item.color.r, 0.3f);
  EXPECT_FLOAT_EQ(item.emissive.g, 0.5f);
  // A frame later the door has moved: the view follows.
  door->sceneObject().SetLocalPosition({5, 0, 0});
  // Column 3 of the matrix is its translation. The turned offset adds nothing to x, so x is the
  // object's own 5.
  EXPECT_NEAR(engine::GatherSceneView(t.engine, 1.f).items[0].model[3].x, 5.f, 1e-5f);
}

TEST_F(SceneViewTest, CapsulesKnowTheirWorldProportions) {
  MeshRenderer* ghost = Shape("Ghost", "capsule", {0, 0, 0});
  ghost->size = {0.5f, 1.f, 0.5f};
  ghost->sceneObject().SetLocalScale({1, 2, 1});
  // Size times scale gives 0.5 wide and 2 high, and 2 / 0.5 = 4. The size alone would give 2.
  EXPECT_FLOAT_EQ(engine::GatherSceneView(t.engine, 1.f).items.at(0).capsuleAspect, 4.f);
}

TEST_F(SceneViewTest, TheFlashlightComesFirstAndDistantLampsDropOut) {
  SceneObject& player = t.engine.CreateObject("Player");
  SceneObject& eye = t.engine.CreateObject("Eye", &player);
  eye.AddComponent<Camera>();
  // A spot far away, then the flashlight below the camera.
  SceneObject& farSpot = t.engine.CreateObject("StageLight");
  farSpot.SetLocalPosition({40, 0, 0});
  AddLight(farSpot, "spot");
  // Created after the stage light, so creation order would put it second. Its place below the
  // camera's object is what must bring it to the front.
  SceneObject& torch = t.engine.CreateObject("Flashlight", &eye);
  Light* flashlight = AddLight(torch, "spot");
  flashlight->spotAngle = 60.f;
  flashlight->intensity = 2.f;
  flashlight->color = {1.f, 0.5f, 0.25f};
  for (int i = 0; i < 20; ++i) {
    SceneObject& lamp = t.engine.CreateObject("Lamp" + std::to_string(i));
    lamp.SetLocalPosition({static_cast<float>(i) * 3.f, 0, 0});
    AddLight(lamp, "point");
  }
  SceneObject& broken = t.engine.CreateObject("Broken");
  AddLight(broken, "point")->SetEnabled(false);

  const auto v = engine::GatherSceneView(t.engine, 1.f);
  ASSERT_EQ(v.spots.size(), 2u);
  EXPECT_TRUE(v.spots[0].onCamera);
  EXPECT_FALSE(v.spots[1].onCamera);
  // spotAngle is the full width of the cone, so 60 degrees gives an outer edge 30 degrees from the
  // axis.
  EXPECT_NEAR(v.spots[0].cosOuter, std::cos(glm::radians(30.f)), 1e-5f);
  EXPECT_GT(v.spots[0].cosInner, v.spots[0].cosOuter);
  EXPECT_FLOAT_EQ(v.spots[0].color.g, 1.f);  // colour times intensity
  ASSERT_EQ(v.points.size(), engine::SceneView::kMaxPointLights);
  // Lamps stand 3 units apart from x = 0, so lamp 15 is at 45 and lamp 16 at 48. The strict bound
  // rejects lamp 16 and those beyond it.
  for (const auto& p : v.points) EXPECT_LT(p.position.x, 16.f * 3.f) << "a far lamp was kept over a near one";
}

}  // namespace
