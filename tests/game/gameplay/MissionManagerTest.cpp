// The mission list as the player meets it: set-up of each mission, deliveries matched by exact
// object name, completion of a mission and of the last one, and the shared instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/MissionManager.h"
#include "MissionScene.h"

using gameplay_test::MissionScene;
using testing_support::kFrame;

namespace {

// --------------------------------------------------------------------------------------
// Set-up

TEST(MissionManagerSetUp, FirstFrameSetsUpMissionZeroAndHidesEveryMissionsSceneObjects) {
  // Two missions are needed to tell what set-up does to every mission from what it does only to
  // the running one: buttons, zones and animated doors are hidden for both, while the dummy door,
  // slots and ticks are prepared for mission 0 alone.
  MissionScene m({{"Key", "Doll"}, {"Candle"}});
  m.Begin();
  const auto& first = m.s.missions[0];
  const auto& second = m.s.missions[1];
  EXPECT_EQ(m.s.manager->currentMissionIndex, 0);
  EXPECT_EQ(m.s.manager->collectedCount, 0);
  for (const auto* mission : {&first, &second}) {
    for (auto* b : mission->buttonPoints) EXPECT_FALSE(b->ActiveSelf()) << b->Name();
    EXPECT_FALSE(mission->dropZone->ActiveSelf());
    EXPECT_FALSE(mission->doorAnimator->ActiveSelf());
  }
  EXPECT_TRUE(first.dummyDoor->ActiveSelf());
  EXPECT_FALSE(second.dummyDoor->ActiveSelf());
  // Item, slot, icon and tick belong together by index. The collected flag is read from the
  // manager's own list, the rest from the scene's handles.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(first.slots[i]->sceneObject().ActiveSelf());
    EXPECT_EQ(first.slots[i]->sprite, first.icons[i]);
    EXPECT_FALSE(first.ticks[i]->ActiveSelf());
    EXPECT_FALSE(m.s.manager->missions[0].items[i].collected);
  }
  // The next mission's icons are not set up yet.
  EXPECT_FALSE(second.slots[0]->sceneObject().ActiveSelf());
  // Ticks start out active in the scene, so one that is still active shows that set-up has not
  // reached this mission.
  EXPECT_TRUE(second.ticks[0]->ActiveSelf());
}

TEST(MissionManagerSetUp, SlotsAndTicksBeyondTheItemsAreLeftAlone) {
  // One item with two slots and two ticks: the item count decides how far set-up goes, so the
  // second slot stays hidden without a sprite and the second tick stays active.
  MissionScene m({{"Key"}}, /*extraSlots=*/1);
  m.Begin();
  const auto& mission = m.s.missions[0];
  EXPECT_TRUE(mission.slots[0]->sceneObject().ActiveSelf());
  EXPECT_FALSE(mission.slots[1]->sceneObject().ActiveSelf());
  EXPECT_EQ(mission.slots[1]->sprite, nullptr);
  EXPECT_TRUE(mission.ticks[1]->ActiveSelf());
}

TEST(MissionManagerSetUp, InstanceIsTheManagerUntilItIsDestroyed) {
  MissionScene m({{"Key"}});
  EXPECT_EQ(MissionManager::instance.Get(), m.s.manager);  // set at creation, before Start
  m.t.engine.Destroy(&m.s.manager->sceneObject());
  // Destruction is checked after a frame has run; the shared instance then reads as empty instead
  // of pointing at a dead manager.
  m.t.engine.Step(kFrame);
  EXPECT_FALSE(MissionManager::instance);
}

// --------------------------------------------------------------------------------------
// Deliveries

TEST(MissionManagerDelivery, ExactNameIsAcceptedTickedAndDestroyed) {
  // The second item is delivered first, so the right tick can only come from matching the name,
  // not from counting deliveries. One of two items also keeps mission 0 running, so the ticks read
  // below are still its own.
  MissionScene m({{"Key", "Doll"}});
  m.Begin();
  // The reference turns empty once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::SceneObject> doll(&m.Pick("Doll"));
  m.Deliver(*doll);
  EXPECT_FALSE(doll);
  EXPECT_TRUE(m.s.missions[0].ticks[1]->ActiveSelf());
  EXPECT_FALSE(m.s.missions[0].ticks[0]->ActiveSelf());
  EXPECT_TRUE(m.s.acceptedPanel->ActiveSelf());
  EXPECT_FALSE(m.s.rejectedPanel->ActiveSelf());
  EXPECT_EQ(m.Played(m.sounds.accepted), 1);
  EXPECT_EQ(m.Played(m.sounds.rejected), 0);
  EXPECT_EQ(m.s.manager->collectedCount, 1);
  EXPECT_FALSE(m.s.missions[0].dropZone->ActiveSelf());
}

// The first field names the test instance, the second is the object name that is delivered against
// the single item "Key".
struct NameCase {
  const char* name;
  const char* delivered;
};

class MissionManagerRejects : public ::testing::TestWithParam<NameCase> {};

// Names are compared character for character: nothing close enough counts.
TEST_P(MissionManagerRejects, NamesThatAreNotExactlyAnItem) {
  MissionScene m({{"Key"}});
  m.Begin();
  engine::Ref<engine::SceneObject> o(&m.Pick(GetParam().delivered));
  m.Deliver(*o, nullptr, /*leave=*/true);
  ASSERT_TRUE(o) << "a rejected object is not destroyed";
  EXPECT_EQ(o->Position(), m.s.missions[0].dropZone->Position()) << "it stays where it fell";
  EXPECT_TRUE(m.s.rejectedPanel->ActiveSelf());
  EXPECT_FALSE(m.s.acceptedPanel->ActiveSelf());
  EXPECT_EQ(m.Played(m.sounds.rejected), 1);
  EXPECT_FALSE(m.s.missions[0].ticks[0]->ActiveSelf());
  EXPECT_EQ(m.s.manager->collectedCount, 0);
  EXPECT_FALSE(m.s.missions[0].dropZone->ActiveSelf()) << "hidden after a rejected delivery too";
}

// The cases differ from "Key" in case, suffix, spaces or length, so a comparison that trims,
// ignores case or accepts a prefix would let at least one of them through.
INSTANTIATE_TEST_SUITE_P(Names, MissionManagerRejects,
                         ::testing::Values(NameCase{"LowerCase", "key"}, NameCase{"UpperCase", "KEY"},
                                           NameCase{"CloneSuffix", "Key (Clone)"}, NameCase{"CopyNumber", "Key 1"},
                                           NameCase{"LeadingSpace", " Key"}, NameCase{"TrailingSpace", "Key "},
                                           NameCase{"Prefix", "Ke"}, NameCase{"OtherItem", "Doll"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MissionManagerDelivery, SecondObjectOfACollectedNameIsRejected) {
  // The doll keeps the mission open. With the key alone, the first delivery would complete it and
  // the second would be judged after the mission had ended.
  MissionScene m({{"Key", "Doll"}});
  m.Begin();
  EXPECT_TRUE(m.DeliverNew("Key"));
  EXPECT_FALSE(m.DeliverNew("Key"));
  EXPECT_EQ(m.s.manager->collectedCount, 1);
  EXPECT_EQ(m.Played(m.sounds.accepted), 1);
  EXPECT_EQ(m.Played(m.sounds.rejected), 1);
  EXPECT_EQ(m.s.manager->currentMissionIndex, 0);
}

// Each delivery takes the first entry of that name not yet collected: slot 0, then slot 2, passing
// over the doll in slot 1. The third key finds both entries taken and is refused, so the count
// stays at 2.
TEST(MissionManagerDelivery, NameListedTwiceNeedsTwoDeliveriesTickedInSlotOrder) {
  MissionScene m({{"Key", "Doll", "Key"}});
  m.Begin();
  const auto& ticks = m.s.missions[0].ticks;
  EXPECT_TRUE(m.DeliverNew("Key"));
  EXPECT_TRUE(ticks[0]->ActiveSelf());
  EXPECT_FALSE(ticks[2]->ActiveSelf());
  EXPECT_TRUE(m.DeliverNew("Key"));
  EXPECT_TRUE(ticks[2]->ActiveSelf());
  EXPECT_FALSE(ticks[1]->ActiveSelf());
  EXPECT_FALSE(m.DeliverNew("Key"));
  EXPECT_EQ(m.s.manager->collectedCount, 2);
}

// CheckObject marks the item and reports the match; CompleteCheck moves the list on. After the
// first call one of one items is collected, yet the index stays 0 until the second call.
TEST(MissionManagerDelivery, CheckObjectAloneNeitherCompletesNorTouchesTheObject) {
  MissionScene m({{"Key"}, {"Doll"}});
  m.Begin();
  EXPECT_TRUE(m.s.manager->CheckObject("Key"));
  EXPECT_EQ(m.s.manager->currentMissionIndex, 0) << "completion is CompleteCheck's step";
  m.s.manager->CompleteCheck();
  EXPECT_EQ(m.s.manager->currentMissionIndex, 1);
}

// With no items, 0 collected of 0 would pass for complete in a plain comparison, yet refused
// deliveries, even one with an empty name, must leave the mission where it is.
TEST(MissionManagerDelivery, MissionWithoutItemsRejectsEveryDelivery) {
  MissionScene m({{}, {"Key"}});
  m.Begin();
  EXPECT_FALSE(m.DeliverNew("Key"));
  EXPECT_FALSE(m.DeliverNew(""));
  EXPECT_EQ(m.s.manager->currentMissionIndex, 0);
  EXPECT_FALSE(m.s.missionCompletePanel->ActiveSelf());
}

TEST(MissionManagerDelivery, WorksWithoutAnyOptionalReference) {
  testing_support::TestEngine t{RegisterGameplayTypes};
  engine::SceneObject& slot = t.engine.CreateObject("Slot");
  engine::SceneObject& tick = t.engine.CreateObject("Tick");
  auto* manager = t.engine.CreateObject("Managers").AddComponent<MissionManager>();
  // Only a slot and a tick are set; icon, panels, sounds, doors and zone stay empty, and each step
  // has to cope without them.
  Mission mission;
  mission.items.push_back({"Key", nullptr, false});
  mission.missionUIImageSlots.emplace_back(slot.AddComponent<engine::Image>());
  mission.tickObjects.emplace_back(&tick);
  // The list holds two copies of the mission. Each has its own collected flag, but both refer to
  // the same slot and tick objects.
  manager->missions = {mission, mission};
  t.engine.Step(kFrame);
  EXPECT_TRUE(manager->CheckObject("Key"));
  manager->CompleteCheck();
  EXPECT_EQ(manager->currentMissionIndex, 1);
  EXPECT_FALSE(tick.ActiveSelf()) << "the second mission set up the same tick again";
  // A refused delivery also has to work with no rejected panel or sound to show.
  EXPECT_FALSE(manager->CheckObject("Doll"));
}

// --------------------------------------------------------------------------------------
// Completion

TEST(MissionManagerCompletion, MissionOtherThanTheLastSetsUpTheNext) {
  // The first delivery leaves one item missing and must not complete anything; the second
  // completes the mission, and everything below is the state after the next one is set up.
  MissionScene m({{"Key", "Doll"}, {"Candle"}});
  m.Begin();
  EXPECT_TRUE(m.DeliverNew("Key"));
  EXPECT_FALSE(m.s.missionCompletePanel->ActiveSelf()) << "one item is still missing";
  EXPECT_TRUE(m.DeliverNew("Doll"));

  const auto& done = m.s.missions[0];
  const auto& next = m.s.missions[1];
  EXPECT_EQ(m.s.manager->currentMissionIndex, 1);
  // The count starts over with each mission; carrying over the 2 would spoil the next mission's
  // tally.
  EXPECT_EQ(m.s.manager->collectedCount, 0);
  EXPECT_TRUE(m.s.missionCompletePanel->ActiveSelf());
  EXPECT_TRUE(next.slots[0]->sceneObject().ActiveSelf());
  EXPECT_EQ(next.slots[0]->sprite, next.icons[0]);
  EXPECT_FALSE(next.ticks[0]->ActiveSelf());
  EXPECT_TRUE(next.dummyDoor->ActiveSelf());
  EXPECT_FALSE(next.doorAnimator->ActiveSelf());
  // Setting up the next mission hides the completed one's scene objects again.
  EXPECT_FALSE(done.doorAnimator->ActiveSelf());
  EXPECT_FALSE(done.dummyDoor->ActiveSelf());
  for (auto* b : done.buttonPoints) EXPECT_FALSE(b->ActiveSelf());
  EXPECT_FALSE(next.dropZone->ActiveSelf()) << "the handler hides the zone of the mission now current";
  EXPECT_FALSE(m.t.log->Contains("ALL MISSIONS COMPLETE"));
  EXPECT_EQ(m.s.manager->CurrentMission(), &m.s.manager->missions[1]);
}

// No set-up follows the last mission, so its opened state remains: the animated door and buttons
// are shown and the dummy door is gone. After an earlier mission these are hidden again at once.
TEST(MissionManagerCompletion, LastMissionOpensItsDoorAndEndsTheList) {
  MissionScene m({{"Key"}, {"Candle"}});
  m.Begin();
  ASSERT_TRUE(m.DeliverNew("Key"));
  // Without this the panel would still be on from the first completion, and the check that the
  // last one does not show it would mean nothing.
  m.s.missionCompletePanel->SetActive(false);  // the scene's timed switch-off would do this
  ASSERT_TRUE(m.DeliverNew("Candle"));

  const auto& last = m.s.missions[1];
  EXPECT_EQ(m.t.log->Count("ALL MISSIONS COMPLETE"), 1);
  // The index ends one past the last mission, equal to the list's size, and that is when
  // CurrentMission returns null.
  EXPECT_EQ(m.s.manager->currentMissionIndex, 2);
  EXPECT_EQ(m.s.manager->CurrentMission(), nullptr);
  EXPECT_FALSE(m.s.missionCompletePanel->ActiveSelf());
  EXPECT_TRUE(last.doorAnimator->ActiveSelf());
  EXPECT_FALSE(last.dummyDoor->ActiveSelf());
  for (auto* b : last.buttonPoints) EXPECT_TRUE(b->ActiveSelf());
  EXPECT_TRUE(last.dropZone->ActiveSelf()) << "with no current mission the zone keeps its state";
  EXPECT_TRUE(last.ticks[0]->ActiveSelf());
}

TEST(MissionManagerCompletion, AfterTheLastMissionDeliveriesAreRejectedAndNothingMoves) {
  MissionScene m({{"Key"}});
  m.Begin();
  ASSERT_TRUE(m.DeliverNew("Key"));
  engine::Ref<engine::SceneObject> late(&m.Pick("Key"));
  // The zone is named here because no mission is current any more to supply one.
  m.Deliver(*late, m.s.missions[0].dropZone);
  EXPECT_TRUE(late);
  EXPECT_EQ(m.Played(m.sounds.rejected), 1);
  // A further check past the end must change nothing: the index stays 1 and the closing message is
  // not logged a second time.
  m.s.manager->CompleteCheck();
  EXPECT_EQ(m.s.manager->currentMissionIndex, 1);
  EXPECT_EQ(m.t.log->Count("ALL MISSIONS COMPLETE"), 1);
  EXPECT_TRUE(m.s.missions[0].dropZone->ActiveSelf());
  EXPECT_TRUE(m.s.missions[0].doorAnimator->ActiveSelf());
}

// Missions of one, two and one items take four accepted deliveries and three completions, but the
// closing message comes only with the last.
TEST(MissionManagerCompletion, PlayingTheWholeListThroughCountsEveryMission) {
  MissionScene m({{"A"}, {"B", "C"}, {"D"}});
  m.Begin();
  for (const char* name : {"A", "B", "C", "D"}) EXPECT_TRUE(m.DeliverNew(name)) << name;
  EXPECT_EQ(m.s.manager->currentMissionIndex, 3);
  EXPECT_EQ(m.t.log->Count("ALL MISSIONS COMPLETE"), 1);
  EXPECT_EQ(m.Played(m.sounds.accepted), 4);
}

}  // namespace
