// The gameplay types as scene files see them: a level whose every link and value arrives where
// the game reads it, the scene checks of the mission invariants and required links, and the
// shared instance starting empty in every new run.
#include "game/gameplay/GameplayTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/MissionDropZone.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "platform/engine/UI.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// A level with one mission; `managerExtra` and `zone`/`player` parts replace pieces to break it.
std::string Level(const std::string& managerExtra = "", const std::string& mission = "",
                  const std::string& zone = R"({"type": "MissionDropZone", "missionManager": {"ref": "Managers"}})",
                  const std::string& playerTag = "Player") {
  // An empty string selects this complete mission, so a level without missions has to be asked for
  // with a blank: " " leaves the array empty but still valid JSON. The null in buttonPoints is
  // deliberate; the scene checks accept it and the entry keeps its place in the list.
  const std::string m = mission.empty() ? R"({"items": [{"objectName": "Key", "objectSprite": "keyIcon"}],
        "missionUIImageSlots": [{"ref": "HUD/Slot0"}], "tickObjects": [{"ref": "HUD/Tick0"}],
        "buttonPoints": [{"ref": "Level/Panel"}, null], "dropZone": {"ref": "Level/Zone"},
        "dummyDoor": {"ref": "Level/Closed"}, "doorAnimator": {"ref": "Level/Open"},
        "spawnPoint": {"ref": "Level/Spawn"}})"
                                        : mission;
  // The parts are pasted in as raw text, so each must fit its place. managerExtra has to begin
  // with a comma, as in ', "timeToLoad": 2.5', and zone lands inside the component list of
  // Level/Zone, right after the trigger collider.
  return R"({
  "assets": {"sprites": {"keyIcon": {"shape": "key"}},
             "clips": {"yes": {"length": 0.3}, "no": {"length": 0.3}, "die": {"length": 1}}},
  "objects": [
    {"name": "Managers", "components": [
      {"type": "AudioSource"},
      {"type": "MissionManager", "missions": [)" +
         m + R"(],
       "acceptedPanel": {"ref": "HUD/Accepted"}, "rejectedPanel": {"ref": "HUD/Rejected"},
       "missionCompletePanel": {"ref": "HUD/Complete"}, "pausePanel": {"ref": "HUD/Pause"},
       "failPanel": {"ref": "HUD/Fail"}, "bloodPanel": {"ref": "HUD/Blood"},
       "loadingPanel": {"ref": "HUD/Loading"}, "interactionButton": {"ref": "HUD/Interact"},
       "closeButton": {"ref": "HUD/Close"}, "audioSource": {"ref": "Managers"},
       "acceptedSound": "yes", "rejectedSound": "no", "dieSound": "die",
       "FillBar": {"ref": "HUD/Loading/Bar"}, "percentageText": {"ref": "HUD/Loading/Percent"})" +
         managerExtra + R"(}]},
    {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Slot0", "active": false, "components": [{"type": "Image"}]},
      {"name": "Tick0"},
      {"name": "Accepted", "active": false}, {"name": "Rejected", "active": false},
      {"name": "Complete", "active": false}, {"name": "Pause", "active": false},
      {"name": "Fail", "active": false}, {"name": "Blood", "active": false},
      {"name": "Interact"}, {"name": "Close"},
      {"name": "Loading", "active": false, "children": [
        {"name": "Bar", "components": [{"type": "Image", "filled": true}]},
        {"name": "Percent", "components": [{"type": "Text"}]}]},
      {"name": "PauseButton", "components": [{"type": "Button", "onClick": [
        {"target": {"ref": "Managers"}, "component": "MissionManager", "op": "Pause"}]}]}]},
    {"name": "Level", "children": [
      {"name": "Panel"}, {"name": "Closed", "active": false}, {"name": "Open"}, {"name": "Spawn"},
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "isStatic": true}, )" +
         zone + R"(]}]},
    {"name": "Player", "tag": ")" +
         playerTag + R"(", "components": [{"type": "PlayerHealth", "health": 40}]}
  ]})";
}

struct GameplayEngine {
  TestEngine t{RegisterGameplayTypes};
};

// The engine first, then the scene on it.
struct Staged : GameplayEngine, testing_support::SceneFixture {
  Staged() : SceneFixture(t.engine, "Level.json") {}
};

TEST(GameplayTypesScene, WellFormedLevelLoadsEveryFieldAndPassesTheChecks) {
  Staged s;
  // Stage reports text that cannot be loaded, while Problems reports what is wrong in a level that
  // did load. Both come before Attach, so the checks see the scene data before any game code has
  // run.
  ASSERT_TRUE(s.Stage(Level(R"(, "timeToLoad": 2.5)"))) << s.error;
  EXPECT_THAT(s.Problems(), testing::IsEmpty());
  s.Attach();
  // The mission's slots and ticks are set up in the first frame, so the checks on them below need
  // this step.
  s.t.engine.Step(kFrame);

  MissionManager* m = MissionManager::instance.Get();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->timeToLoad, 2.5f);
  ASSERT_EQ(m->missions.size(), 1u);
  const Mission& mission = m->missions[0];
  EXPECT_EQ(mission.items[0].objectName, "Key");
  ASSERT_NE(mission.items[0].objectSprite, nullptr);
  // The scene file gives Slot0 no sprite, so finding the item's sprite there shows that the
  // manager copied it across.
  EXPECT_EQ(mission.missionUIImageSlots[0]->sprite, mission.items[0].objectSprite) << "set up at the first frame";
  // Tick0 is active in the scene file, so being inactive now is the manager's doing.
  EXPECT_FALSE(mission.tickObjects[0]->ActiveSelf());
  // Both entries count, the linked panel and the null.
  EXPECT_EQ(mission.buttonPoints.size(), 2u);
  EXPECT_TRUE(mission.spawnPoint);
  for (const auto* panel : {&m->bloodPanel, &m->interactionButton, &m->closeButton}) EXPECT_TRUE(*panel);
  EXPECT_TRUE(m->FillBar && m->percentageText && m->dieSound);

  auto* health = s.t.engine.FindWithTag("Player")->GetComponent<PlayerHealth>();
  EXPECT_FLOAT_EQ(health->health, 40.f);

  // The click goes through the link in the scene data, which names the component and the operation
  // as text. It therefore also covers the registration of "Pause", with the frozen time and the
  // visible panel as its effects.
  s.t.engine.Find("HUD/PauseButton")->GetComponent<engine::Button>()->Click();
  EXPECT_FLOAT_EQ(s.t.engine.time().timeScale(), 0.f);
  EXPECT_TRUE(m->pausePanel->ActiveSelf());
}

struct CheckCase {
  const char* name;
  std::string text;
  // The exact list expected, in order; an empty one means that the level must pass.
  std::vector<std::string> problems;
};

class GameplayTypesChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(GameplayTypesChecks, NameTheObjectAndWhatIsWrong) {
  Staged s;
  // Even the broken levels must load. Their mistakes are for the scene checks to find, and a
  // loading error would mean that the test text itself is malformed.
  ASSERT_TRUE(s.Stage(GetParam().text)) << s.error;
  // Compares the whole list, so an additional problem fails the case just as a missing one does.
  // Each level should therefore break one rule and leave the rest intact.
  EXPECT_EQ(s.Problems(), GetParam().problems);
}

// Cases that need two entries repeat the same link, which the checks do not report; they look at
// the number of entries and at unset ones.
const std::string kSlot = R"({"ref": "HUD/Slot0"})";
const std::string kTick = R"({"ref": "HUD/Tick0"})";

// Each argument is the inside of a JSON array, with entries separated by commas, and an empty
// string gives an empty array. The other mission links, such as the drop zone and the spawn point,
// are left out, and the case without items shows that the checks accept this.
std::string MissionJson(const std::string& items, const std::string& slots, const std::string& ticks) {
  return R"({"items": [)" + items + R"(], "missionUIImageSlots": [)" + slots + R"(], "tickObjects": [)" + ticks + "]}";
}

// A count is a problem only when it is too small. With two items, one slot is reported, whereas
// UnsetEntries has two ticks for one item and gets no complaint about the number, only one about
// each null. An item without a name is reported because nothing could be matched to it, but a
// mission with no items at all is allowed.
INSTANTIATE_TEST_SUITE_P(
    Levels, GameplayTypesChecks,
    ::testing::Values(
        CheckCase{"DropZoneWithoutManager", Level("", "", R"({"type": "MissionDropZone"})"),
                  {"Level.json: Level/Zone: MissionDropZone: missionManager is not set; deliveries to this zone are "
                   "ignored"}},
        CheckCase{"DropZoneWithoutTrigger",
                  Level("", "", R"({"type": "MissionDropZone", "missionManager": {"ref": "Managers"}}]},
                                   {"name": "Zone2", "components": [{"type": "BoxCollider"},
                                    {"type": "MissionDropZone", "missionManager": {"ref": "Managers"}})"),
                  {"Level.json: Level/Zone2: MissionDropZone: the object has no trigger collider; nothing can be "
                   "delivered to it"}},
        CheckCase{"NoMissions", Level("", " "),
                  {"Level.json: Managers: MissionManager: missions is empty; the level needs at least one mission"}},
        CheckCase{"FewerSlotsThanItems",
                  Level("", MissionJson(R"({"objectName": "Key"}, {"objectName": "Doll"})", kSlot, kTick + ", " + kTick)),
                  {"Level.json: Managers: MissionManager: missions[0] lists 2 items but only 1 missionUIImageSlots"}},
        CheckCase{"FewerTicksThanItems",
                  Level("", MissionJson(R"({"objectName": "Key"}, {"objectName": "Doll"})", kSlot + ", " + kSlot, kTick)),
                  {"Level.json: Managers: MissionManager: missions[0] lists 2 items but only 1 tickObjects"}},
        CheckCase{"UnsetEntries", Level("", MissionJson(R"({"objectName": "Key"})", "null", kTick + ", null")),
                  {"Level.json: Managers: MissionManager: missions[0].missionUIImageSlots[0] is not set",
                   "Level.json: Managers: MissionManager: missions[0].tickObjects[1] is not set"}},
        CheckCase{"ItemWithoutName", Level("", MissionJson(R"({"objectSprite": "keyIcon"})", kSlot, kTick)),
                  {"Level.json: Managers: MissionManager: missions[0].items[0] has no objectName; no object can "
                   "ever match it"}},
        CheckCase{"MissionWithoutItemsIsAllowed", Level("", MissionJson("", "", "")), {}},
        CheckCase{"HealthOffThePlayer", Level("", "", R"({"type": "MissionDropZone", "missionManager": {"ref": "Managers"}})",
                                              "Untagged"),
                  {"Level.json: Player: PlayerHealth: sits on an object tagged 'Untagged', not 'Player'"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameplayTypesInstance, NewRunStartsWithoutAManager) {
  // Held by pointer and kept alive to the end of the test, so the empty instance further down
  // cannot be the result of the first engine being destroyed.
  auto first = std::make_unique<TestEngine>(RegisterGameplayTypes);
  first->engine.CreateObject("Managers").AddComponent<MissionManager>();
  // Makes sure that there was something to clear; otherwise the last check would pass without
  // proving anything.
  ASSERT_TRUE(MissionManager::instance);
  // Starting this engine is the only step between the two checks, so it must be what resets the
  // shared instance, although the first manager still exists.
  TestEngine second{RegisterGameplayTypes};
  EXPECT_FALSE(MissionManager::instance) << "the earlier run's manager is not this run's";
}

}  // namespace
