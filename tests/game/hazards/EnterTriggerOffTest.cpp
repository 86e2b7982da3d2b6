// The walk-in trigger: the player's body entering shows the running mission's button points
// once and hides the trigger; other colliders, a second entry, no manager and the time after
// the last mission.
#include "game/hazards/EnterTriggerOff.h"

#include <gtest/gtest.h>

#include "game/gameplay/MissionManager.h"
#include "game/hazards/HazardScene.h"
#include "game/hazards/HazardTypes.h"
#include "platform/engine/Physics.h"
#include "support/TestEngine.h"

using hazard_test::Visit;
using testing_support::TestEngine;

namespace {

engine::SceneObject& Collidable(TestEngine& t, const char* name, const char* tag) {
  engine::SceneObject& o = t.engine.CreateObject(name);
  o.SetTag(tag);
  o.SetPosition(hazard_test::kAway);
  o.AddComponent<engine::SphereCollider>()->radius = 0.2f;
  return o;
}

class WalkInTrigger : public ::testing::Test {
 protected:
  WalkInTrigger() {
    trigger = &t.engine.CreateObject("RevealTrigger");
    trigger->SetPosition({5.f, 1.f, 0.f});
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->isStatic = true;
    box->size = {2.f, 2.f, 2.f};
    trigger->AddComponent<EnterTriggerOff>();
  }

  /// Two missions, each with two button points; the first mission's list has a gap.
  void AddManager() {
    for (int m = 0; m < 2; ++m)
      for (int p = 0; p < 2; ++p)
        points[m][p] = &t.engine.CreateObject("Point" + std::to_string(m) + std::to_string(p));
    manager = t.engine.CreateObject("Missions").AddComponent<MissionManager>();
    manager->missions.resize(2);
    manager->missions[0].buttonPoints = {points[0][0], nullptr, points[0][1]};
    manager->missions[1].buttonPoints = {points[1][0], points[1][1]};
  }

  void Enter(engine::SceneObject& who) { Visit(t, who, *trigger); }

  TestEngine t{RegisterHazardTypes};
  engine::SceneObject* trigger = nullptr;
  engine::SceneObject& player = Collidable(t, "Body", "Player");
  engine::SceneObject& hands = Collidable(t, "Hands", "Hands");
  MissionManager* manager = nullptr;
  engine::SceneObject* points[2][2] = {};
};

TEST_F(WalkInTrigger, PlayerEnteringShowsTheCurrentMissionsPointsAndHidesTheTrigger) {
  AddManager();
  t.Steps(1);  // the manager's first frame hides every mission's points
  ASSERT_FALSE(points[0][0]->ActiveSelf());
  Enter(player);
  EXPECT_TRUE(points[0][0]->ActiveSelf());
  EXPECT_TRUE(points[0][1]->ActiveSelf());
  EXPECT_FALSE(points[1][0]->ActiveSelf());  // only the running mission's
  EXPECT_FALSE(points[1][1]->ActiveSelf());
  EXPECT_FALSE(trigger->ActiveSelf());
}

TEST_F(WalkInTrigger, SecondEntryFindsTheTriggerHiddenAndDoesNothing) {
  AddManager();
  t.Steps(1);
  Enter(player);
  points[0][0]->SetActive(false);
  Enter(player);
  EXPECT_FALSE(points[0][0]->ActiveSelf());
  EXPECT_FALSE(trigger->ActiveSelf());
}

TEST_F(WalkInTrigger, OtherTagsLeaveItArmed) {
  AddManager();
  t.Steps(1);
  Enter(hands);
  EXPECT_TRUE(trigger->ActiveSelf());
  EXPECT_FALSE(points[0][0]->ActiveSelf());
  Enter(player);  // still armed for the player
  EXPECT_TRUE(points[0][0]->ActiveSelf());
}

TEST_F(WalkInTrigger, WithoutAManagerItOnlyHidesItself) {
  Enter(player);
  EXPECT_FALSE(trigger->ActiveSelf());
}

TEST_F(WalkInTrigger, ManagerDestroyedMeanwhileCountsAsNone) {
  AddManager();
  t.Steps(1);
  t.engine.Destroy(&manager->sceneObject());
  t.Steps(1);
  Enter(player);
  EXPECT_FALSE(points[0][0]->ActiveSelf());
  EXPECT_FALSE(trigger->ActiveSelf());
}

TEST_F(WalkInTrigger, AfterTheLastMissionItStillHidesItself) {
  AddManager();
  t.Steps(1);
  manager->currentMissionIndex = 2;  // every mission done: there is no current mission
  Enter(player);
  EXPECT_FALSE(trigger->ActiveSelf());
  for (auto& mission : points)
    for (auto* point : mission) EXPECT_FALSE(point->ActiveSelf());
}

TEST_F(WalkInTrigger, FollowsTheMissionThatIsCurrentWhenEntered) {
  AddManager();
  t.Steps(1);
  manager->currentMissionIndex = 1;
  Enter(player);
  EXPECT_FALSE(points[0][0]->ActiveSelf());
  EXPECT_TRUE(points[1][0]->ActiveSelf());
  EXPECT_TRUE(points[1][1]->ActiveSelf());
}

}  // namespace
