// The hands: on the touch input their "Hands" colliders reach forward for a short moment, so
// a button's trigger volume in front of the player feels the touch; at rest they touch nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/fpkit/KitRig.h"
#include "platform/fpkit/PlayerHands.h"

using kit_testing::BuildPlayer;
using kit_testing::kEyeHeight;
using kit_testing::KitEngine;
using kit_testing::PlayerParts;
using kit_testing::RigOptions;

namespace {

/// A button sensor: writes down the tag of every collider that begins to touch it.
struct Sensor : engine::Component {
  std::vector<std::string> touches;
  void OnTriggerEnter(engine::Collider& other) override { touches.push_back(other.sceneObject().Tag()); }
};

void RegisterSensor(engine::TypeRegistry& r) { r.Component<Sensor>("Sensor"); }

class Hands : public ::testing::Test {
 protected:
  void SetUp() override {
    p = BuildPlayer(t.engine, RigOptions{{0.f, 0.f, 0.f}, false, true});
    // The hands rest 0.2 m ahead of the eyes and 0.3 m below; the button sits 0.7 m ahead.
    button = &t.engine.CreateObject("Button");
    button->SetPosition({0.f, kEyeHeight - 0.3f, 0.75f});
    auto* box = button->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(0.2f, 0.2f, 0.1f);
    box->isTrigger = true;
    box->isStatic = true;
    sensor = button->AddComponent<Sensor>();
  }

  void Touch() {
    t.input->pressTouch = true;
    t.Steps(1);
  }

  KitEngine t{RegisterSensor};
  PlayerParts p;
  engine::SceneObject* button = nullptr;
  Sensor* sensor = nullptr;
};

TEST_F(Hands, TouchPressesAButtonInFront) {
  t.Steps(5);
  EXPECT_TRUE(sensor->touches.empty());
  Touch();
  EXPECT_TRUE(p.playerHands->IsReaching());
  t.Steps(1);  // the overlap is seen in the next trigger phase
  EXPECT_EQ(sensor->touches, std::vector<std::string>{"Hands"});
}

TEST_F(Hands, ReachLastsAShortMomentThenTheHandsComeBack) {
  Touch();
  const glm::vec3 out = p.hands->LocalPosition();
  EXPECT_NEAR(out.z, 0.2f + p.playerHands->reachDistance, 1e-5f);
  t.Steps(14);  // 0.25 s at 60 frames per second, counted from the frame after the touch
  EXPECT_TRUE(p.playerHands->IsReaching());
  t.Steps(1);
  EXPECT_FALSE(p.playerHands->IsReaching());
  EXPECT_NEAR(p.hands->LocalPosition().z, 0.2f, 1e-5f);
  EXPECT_FALSE(p.hands->GetComponent<engine::SphereCollider>()->enabled());
}

TEST_F(Hands, EachTouchPressesOnce) {
  Touch();
  t.Steps(30);
  Touch();
  t.Steps(30);
  EXPECT_EQ(sensor->touches.size(), 2u);
}

TEST_F(Hands, TouchWhileReachingDoesNotPressAgain) {
  Touch();
  t.Steps(2);
  Touch();
  t.Steps(20);
  EXPECT_EQ(sensor->touches.size(), 1u);
}

TEST_F(Hands, HandsAtRestTouchNothing) {
  // A button right where the hands rest: only a reach may press it.
  button->SetPosition(p.hands->Position());
  t.Steps(10);
  EXPECT_TRUE(sensor->touches.empty());
}

TEST_F(Hands, NoTouchWhilePaused) {
  t.engine.time().SetTimeScale(0.f);
  Touch();
  EXPECT_FALSE(p.playerHands->IsReaching());
  t.Steps(5);
  EXPECT_TRUE(sensor->touches.empty());
}

TEST_F(Hands, ReachWorksWhereverThePlayerLooks) {
  button->SetPosition({0.75f, kEyeHeight - 0.3f, 0.f});
  p.controller->SetLook(90.f, 0.f);
  Touch();
  t.Steps(1);
  EXPECT_EQ(sensor->touches.size(), 1u);
}

TEST_F(Hands, DisablingTheHandsPullsThemBack) {
  Touch();
  p.playerHands->SetEnabled(false);
  EXPECT_FALSE(p.playerHands->IsReaching());
  EXPECT_FALSE(p.hands->GetComponent<engine::SphereCollider>()->enabled());
}

}  // namespace
