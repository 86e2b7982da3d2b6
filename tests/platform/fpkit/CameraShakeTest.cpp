// The hit shake: the camera wobbles about its resting place for the time asked, dying away,
// stands still while the game is paused, and is back exactly where it was when it ends or is
// disabled.
#include "platform/fpkit/CameraShake.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

class Shake : public ::testing::Test {
 protected:
  Shake() {
    eye = &t.engine.CreateObject("Camera");
    eye->SetLocalPosition(rest);
    shake = eye->AddComponent<engine::CameraShake>();
    t.Steps(1);
  }
  TestEngine t;
  const glm::vec3 rest{0.f, 1.62f, 0.f};
  engine::SceneObject* eye = nullptr;
  engine::CameraShake* shake = nullptr;
};

TEST_F(Shake, WobblesWithinItsReachThenComesBackToRest) {
  shake->Shake(0.5f, 0.05f);
  float farthest = 0.f;
  for (int i = 0; i < 20; ++i) {
    t.Steps(1);
    const float off = glm::distance(eye->LocalPosition(), rest);
    EXPECT_LE(off, 0.05f + 1e-5f);
    farthest = std::max(farthest, off);
  }
  EXPECT_GT(farthest, 0.01f) << "it should be felt";
  t.Steps(20);
  EXPECT_FALSE(shake->Shaking());
  EXPECT_EQ(eye->LocalPosition(), rest);
}

TEST_F(Shake, PausedTimeHoldsItAndDisablingPutsTheCameraBack) {
  shake->Shake(1.f, 0.05f);
  t.Steps(3);
  t.engine.time().SetTimeScale(0.f);
  const glm::vec3 held = eye->LocalPosition();
  t.Steps(30);
  EXPECT_EQ(eye->LocalPosition(), held);
  EXPECT_TRUE(shake->Shaking());
  shake->SetEnabled(false);
  EXPECT_EQ(eye->LocalPosition(), rest);
}

TEST_F(Shake, OtherMovesOfTheCameraAreKept) {
  shake->Shake(0.3f, 0.05f);
  t.Steps(2);
  eye->SetLocalPosition(eye->LocalPosition() + glm::vec3(0.f, 0.f, 1.f));  // the body walked
  t.Steps(30);
  EXPECT_NEAR(glm::distance(eye->LocalPosition(), rest + glm::vec3(0.f, 0.f, 1.f)), 0.f, 1e-5f);
}

TEST_F(Shake, NonsenseShakesAreIgnored) {
  shake->Shake(0.f, 0.05f);
  shake->Shake(0.5f, -1.f);
  shake->Shake(std::numeric_limits<float>::infinity(), 0.05f);
  EXPECT_FALSE(shake->Shaking());
}

}  // namespace
