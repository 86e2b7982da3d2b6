// Drop zones as trigger volumes: which entering objects count as deliveries, and which zone
// is hidden afterwards.
#include <gtest/gtest.h>

#include <string>

#include "game/gameplay/MissionDropZone.h"
#include "MissionScene.h"

using gameplay_test::MissionScene;

namespace {

TEST(MissionDropZone, ObjectWithoutThePickTagChangesNothing) {
  MissionScene m({{"Key"}});
  m.Begin();
  engine::Ref<engine::SceneObject> key(&m.Pick("Key", "Untagged"));
  m.Deliver(*key);
  EXPECT_TRUE(key);
  EXPECT_TRUE(m.s.missions[0].dropZone->ActiveSelf());
  EXPECT_FALSE(m.s.acceptedPanel->ActiveSelf());
  EXPECT_FALSE(m.s.rejectedPanel->ActiveSelf());
  EXPECT_EQ(m.s.audio->OneShotCount(), 0u);
  EXPECT_EQ(m.s.manager->collectedCount, 0);
}

TEST(MissionDropZone, EveryPickDeliveryHidesTheZoneAcceptedOrRejected) {
  MissionScene m({{"Key", "Doll"}, {"Candle"}});
  m.Begin();
  for (const char* name : {"Rope", "Key", "Key", "Doll"}) {
    m.DeliverNew(name);
    EXPECT_FALSE(m.s.missions[0].dropZone->ActiveSelf()) << "after delivering " << name;
  }
}

TEST(MissionDropZone, HidesTheCurrentMissionsZoneNotItsOwn) {
  MissionScene m({{"Key"}, {"Doll"}});
  m.Begin();
  engine::SceneObject* otherZone = m.s.missions[1].dropZone;
  otherZone->SetActive(true);
  engine::Ref<engine::SceneObject> key(&m.Pick("Key"));
  m.Deliver(*key, otherZone);
  // The manager judges by its running mission wherever the zone is; the mission now
  // current (mission 1, set up by the completion) has its zone hidden.
  EXPECT_FALSE(key);
  EXPECT_EQ(m.s.manager->currentMissionIndex, 1);
  EXPECT_FALSE(otherZone->ActiveSelf());
}

TEST(MissionDropZone, ObjectWithTwoCollidersIsDeliveredOnce) {
  MissionScene m({{"Key", "Key"}});
  m.Begin();
  engine::SceneObject& key = m.Pick("Key");
  key.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.5f);
  m.Deliver(key);
  EXPECT_EQ(m.s.manager->collectedCount, 1);
  EXPECT_EQ(m.Played(m.sounds.accepted), 1);
  EXPECT_FALSE(m.s.missions[0].ticks[1]->ActiveSelf());
}

TEST(MissionDropZone, WithoutItsManagerLinkItDoesNothing) {
  MissionScene m({{"Key"}});
  m.Begin();
  m.s.missions[0].zone->missionManager = nullptr;
  engine::Ref<engine::SceneObject> key(&m.Pick("Key"));
  m.Deliver(*key);
  EXPECT_TRUE(key);
  EXPECT_TRUE(m.s.missions[0].dropZone->ActiveSelf());
  EXPECT_EQ(m.s.manager->collectedCount, 0);
  EXPECT_EQ(m.s.audio->OneShotCount(), 0u);
}

TEST(MissionDropZone, ManagerDestroyedMeanwhileLeavesTheZoneInert) {
  MissionScene m({{"Key"}});
  m.Begin();
  m.t.engine.Destroy(&m.s.manager->sceneObject());
  m.t.engine.Step(testing_support::kFrame);
  // The helpers read the manager, so the object is carried in by hand.
  engine::Ref<engine::SceneObject> key(&m.Pick("Key"));
  m.s.missions[0].dropZone->SetActive(true);
  key->SetPosition(m.s.missions[0].dropZone->Position());
  m.t.engine.Step(testing_support::kFrame);
  EXPECT_TRUE(key);
  EXPECT_TRUE(m.s.missions[0].dropZone->ActiveSelf());
}

}  // namespace
