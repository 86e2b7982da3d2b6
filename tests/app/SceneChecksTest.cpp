// Tests for the level-wide reachability check: a small two-room level written as a scene file,
// changed one piece at a time (a door baked into the mesh, an item out of reach, a missing or
// mistagged item, a player off the floor, an agent in the void, a player that is dead, doubled
// or scaled so it cannot move), and the lines the check
// prints for each. Also the boxes fed to the mesh, and the --check-scenes run end to end on
// the shipped assets and on a copy with a mission item moved out of the house.
#include "app/SceneChecks.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "game/GameTypes.h"
#include "support/RunGame.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using testing::HasSubstr;
using testing_support::TestEngine;

/// The pieces of the test level that the cases change. Defaults: a clean level.
struct Level {
  // The navArea of the door's collider: "none" leaves its box out of the mesh, while "obstacle"
  // bakes it in and closes the doorway.
  std::string doorNav = "none";
  std::string items = R"([{"objectName": "Key"}])";
  // The key rests on the table: the table top is at 0.4 + 0.4 = 0.8, and a sphere of radius 0.1
  // centred at 0.9 just touches it.
  std::string item = R"({"name": "Key", "tag": "pick", "position": [4, 0.9, 1.9],
                         "components": [{"type": "SphereCollider", "radius": 0.1}]})";
  // The camera sits 1.6 m above the player's feet, and pickDistance sets how far the player can
  // pick things up. Cases that replace this text drop whatever components they do not repeat.
  std::string player = R"({"name": "Player", "tag": "Player", "position": [-4, 0, 0],
                           "components": [{"type": "CharacterMover"},
                                          {"type": "PickUpInteraction", "pickDistance": 2}],
                           "children": [{"name": "Camera", "position": [0, 1.6, 0],
                                         "components": [{"type": "Camera"}]}]})";
  std::string floorNav = "walkable";
  // Goes into the object list ahead of the item and the player. That order shows in the reports:
  // an extra object tagged Player counts as the first one, and the usual player as the second.
  std::string extra;  // more objects, each followed by a comma
};

// Two rooms, x -6..0 and 0..6, joined by a doorway at z -0.6..0.6 in the wall x = 0 that a
// door closes. The player starts in the west room; the key lies on a table in the east room;
// the drop zone waits in the west room.
std::string LevelText(const Level& l) {
  // Doubled braces come out as single ones, and the named fields are filled with the Level's
  // strings as they are, so those strings use plain JSON braces. The walls reach z 0.6 to 3 and -3
  // to -0.6 (centres at 1.8 and -1.8, each 2.4 long), so the 1.2 m door fills the only gap in a
  // floor that is 6 m deep.
  return fmt::format(R"({{"objects": [
    {{"name": "Floor", "position": [0, -0.1, 0],
      "components": [{{"type": "BoxCollider", "isStatic": true, "navArea": "{floorNav}", "size": [12, 0.2, 6]}}]}},
    {{"name": "Walls", "children": [
      {{"name": "North", "position": [0, 1.5, 1.8], "components": [{{"type": "BoxCollider", "isStatic": true, "size": [0.2, 3, 2.4]}}]}},
      {{"name": "South", "position": [0, 1.5, -1.8], "components": [{{"type": "BoxCollider", "isStatic": true, "size": [0.2, 3, 2.4]}}]}}
    ]}},
    {{"name": "Door", "position": [0, 1.1, 0],
      "components": [{{"type": "BoxCollider", "isStatic": true, "navArea": "{doorNav}", "size": [0.1, 2.2, 1.2]}}]}},
    {{"name": "Table", "position": [4, 0.4, 2.2], "components": [{{"type": "BoxCollider", "isStatic": true, "size": [1, 0.8, 1]}}]}},
    {{"name": "Zone", "position": [-3, 0, -2],
      "components": [{{"type": "BoxCollider", "isStatic": true, "isTrigger": true, "size": [1.6, 2, 1.6], "center": [0, 1, 0]}},
                     {{"type": "MissionDropZone", "missionManager": {{"ref": "Missions"}}}}]}},
    {{"name": "Missions", "components": [{{"type": "MissionManager", "missions": [
      {{"items": {items}, "dropZone": {{"ref": "Zone"}}, "dummyDoor": {{"ref": "Door"}}}}]}}]}},
    {extra}
    {item},
    {player}
  ]}})",
                     fmt::arg("floorNav", l.floorNav), fmt::arg("doorNav", l.doorNav), fmt::arg("items", l.items),
                     fmt::arg("extra", l.extra), fmt::arg("item", l.item), fmt::arg("player", l.player));
}

// Each test gets a fresh engine that knows the game's component types, which the level text names,
// such as MissionDropZone and MissionManager. Check builds the text from a Level; CheckText takes
// any scene text, for cases that the Level fields cannot express.
class SceneChecksTest : public ::testing::Test {
 protected:
  std::vector<std::string> Check(const Level& level) { return CheckText(LevelText(level)); }

  std::vector<std::string> CheckText(const std::string& text) {
    // A new fixture for each call lets one test check several scenes. Its name becomes the start
    // of the problem lines, which is why the expected texts begin with "Test.json".
    testing_support::SceneFixture scene(t.engine, "Test.json");
    // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(scene.Stage(text)) << scene.error;
    return scene.Problems({app::CheckReachability});
  }

  TestEngine t{RegisterGameTypes};
};

TEST_F(SceneChecksTest, ACleanLevelHasNoProblems) {
  // The second Check runs only on failure, to print the lines that were found.
  EXPECT_TRUE(Check({}).empty()) << testing::PrintToString(Check({}));
}

TEST_F(SceneChecksTest, AClosedDoorLeftOutOfTheMeshDoesNotHideWhatLiesBehindIt) {
  // The door is solid for the player's body, yet the key behind it counts as reachable: the
  // mesh the check walks is the one the scene loads with, doors left out.
  Level level;
  level.doorNav = "none";
  EXPECT_TRUE(Check(level).empty());
}

TEST_F(SceneChecksTest, ADoorBakedIntoTheMeshIsReportedWithWhatItCutsOff) {
  Level level;
  level.doorNav = "obstacle";
  const auto problems = Check(level);
  // An ASSERT, since the lines below index into the list. The door comes first, then the item it
  // cuts off: with the doorway filled, the two walls and the door span the whole depth of the
  // floor and the east room has no other way in.
  ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
  EXPECT_THAT(problems[0], HasSubstr("Test.json: Door: missions[0].dummyDoor is baked into the navigation mesh"));
  EXPECT_THAT(problems[0], HasSubstr("set navArea \"none\""));
  EXPECT_THAT(problems[1], HasSubstr("Test.json: Key: mission item 'Key' at (4.0, 0.9, 1.9) cannot be reached"));
}

// --- One broken piece at a time ----------------------------------------------------------

struct BrokenCase {
  const char* name;
  Level level;
  // The number of lines has to match too, so an extra problem fails the case even if the expected
  // ones are all there.
  std::vector<std::string> expected;  // substrings, one per problem line, in order
};

// Starts from the clean level, so a case shows only what it changes. The parameter is a plain
// function pointer, which a lambda converts to only if it captures nothing.
Level With(void (*change)(Level&)) {
  Level l;
  change(l);
  return l;
}

const BrokenCase kBroken[] = {
    {"ItemOutsideTheHouse",
     With([](Level& l) {
       // The floor ends at x = 6, so the key hangs 14 m beyond its edge.
       l.item = R"({"name": "Key", "tag": "pick", "position": [20, 0.5, 0],
                    "components": [{"type": "SphereCollider", "radius": 0.1}]})";
     }),
     {"Test.json: Key: mission item 'Key' at (20.0, 0.5, 0.0) is not near any walkable floor"}},
    {"ShortArms",
     With([](Level& l) {
       // The eye is at 1.6 m and the key at 0.9 m. Even from straight above, the key would be 0.7
       // m away, more than the 0.60 m in the expected line, so no spot on the floor is close
       // enough.
       l.player = R"({"name": "Player", "tag": "Player", "position": [-4, 0, 0],
                      "components": [{"type": "PickUpInteraction", "pickDistance": 0.5}],
                      "children": [{"name": "Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]}]})";
     }),
     {"beyond the 0.60 m the player reaches"}},
    {"NoObjectCarriesTheName",
     With([](Level& l) { l.items = R"([{"objectName": "Key"}, {"objectName": "Lamp"}])"; }),
     {"Test.json: Missions: missions[0].items[1] 'Lamp': no object tagged \"pick\" has that name"}},
    {"ItemWithTheWrongTag",
     With([](Level& l) {
       // The tag is left out here, and an object without one reads back as 'Untagged' in the
       // report.
       l.item = R"({"name": "Key", "position": [4, 0.9, 1.9], "components": [{"type": "SphereCollider", "radius": 0.1}]})";
     }),
     {"missions[0].items[0] 'Key': 'Key' has that name but is tagged 'Untagged', not \"pick\""}},
    {"NameListedTwiceWithOneObject",
     With([](Level& l) { l.items = R"([{"objectName": "Key"}, {"objectName": "Key"}])"; }),
     {"'Key' is listed 2 times but only 1 object(s) carry the name"}},
    {"ItemWithoutASolidCollider",
     With([](Level& l) {
       // The only collider is a trigger, so the key has nothing solid. The next case keeps the
       // collider solid but makes it static, and expects a different line.
       l.item = R"({"name": "Key", "tag": "pick", "position": [4, 0.9, 1.9],
                    "components": [{"type": "SphereCollider", "radius": 0.1, "isTrigger": true}]})";
     }),
     {"Test.json: Key: mission item 'Key' has no enabled solid collider"}},
    {"ItemWithOnlyStaticColliders",
     With([](Level& l) {
       l.item = R"({"name": "Key", "tag": "pick", "position": [4, 0.9, 1.9],
                    "components": [{"type": "SphereCollider", "radius": 0.1, "isStatic": true}]})";
     }),
     {"mission item 'Key' has only static colliders"}},
    {"DropZoneInTheVoid",
     With([](Level& l) {
       // No mission names this zone as its dropZone, yet it is reported, so drop zones are checked
       // on their own account. The text ends with a comma because another object follows it in the
       // list.
       l.extra = R"({"name": "FarZone", "position": [30, 0, 0],
                     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
                                    {"type": "MissionDropZone", "missionManager": {"ref": "Missions"}}]},)";
     }),
     {"Test.json: FarZone: drop zone at (30.0, 0.0, 0.0) is not near any walkable floor"}},
    {"ButtonSensorOverTheMiddleOfAWideCounter",
     With([](Level& l) {
       // The counter covers x -5 to -3 and z 1 to 3, and the button stands at its centre, 1 m in
       // from each edge and at height 0.5 + 0.8 = 1.3. The expected text stops after "is", which
       // leaves the wording of the reason open.
       l.extra = R"({"name": "Counter", "position": [-4, 0.5, 2], "components": [{"type": "BoxCollider", "isStatic": true, "size": [2, 1, 2]}],
                     "children": [{"name": "Button", "position": [0, 0.8, 0],
                                   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.2, 0.2, 0.2]}, {"type": "ButtonTrigger"}]}]},)";
     }),
     {"Test.json: Counter/Button: button sensor at (-4.0, 1.3, 2.0) is "}},
    {"AgentInTheVoid",
     With([](Level& l) { l.extra = R"({"name": "Monster", "position": [0, 0, 30], "components": [{"type": "NavAgent"}]},)"; }),
     {"Test.json: Monster: NavAgent: stands off the navigation mesh at (0.0, 0.0, 30.0)"}},
    {"NoPlayer",
     With([](Level& l) { l.player = R"({"name": "Nobody"})"; }),
     {"Test.json: no active object is tagged \"Player\": nobody can deliver the missions' items"}},
    {"PlayerOffTheFloor",
     With([](Level& l) { l.player = R"({"name": "Player", "tag": "Player", "position": [-4, 0, 12]})"; }),
     {"Test.json: Player: the player's start (-4.0, 0.0, 12.0) is off the navigation mesh"}},
    {"NoWalkableFloor",
     With([](Level& l) { l.floorNav = "obstacle"; }),
     {"Test.json: the scene has no walkable floor"}},
    // Levels that load and can be walked, yet cannot be played.
    {"PlayerDeadAtTheStart",
     With([](Level& l) {
       // This player has no camera and no PickUpInteraction either. Since exactly one line is
       // expected, the check does not complain about their absence.
       l.player = R"({"name": "Player", "tag": "Player", "position": [-4, 0, 0],
                      "components": [{"type": "PlayerHealth", "health": 0}]})";
     }),
     {"Test.json: Player: PlayerHealth.health is 0 at the start: the player is dead before the level begins"}},
    {"PlayerBelowZeroHealth",
     With([](Level& l) {
       l.player = R"({"name": "Player", "tag": "Player", "position": [-4, 0, 0],
                      "components": [{"type": "PlayerHealth", "health": -5}]})";
     }),
     {"Test.json: Player: PlayerHealth.health is -5 at the start"}},
    {"PlayerScaledToZero",
     With([](Level& l) {
       // The player's own scale is at fault here; the two NaN cases below leave it alone and scale
       // the parent instead.
       l.player = R"({"name": "Player", "tag": "Player", "position": [-4, 0, 0], "scale": [1, 0, 1]})";
     }),
     {"Test.json: Player: the player is scaled to 0 on an axis (1, 0, 1)"}},
    {"TwoPlayers",
     With([](Level& l) { l.extra = R"({"name": "Stranger", "tag": "Player", "position": [-4, 0, 1]},)"; }),
     {"Test.json: Player: a second active object tagged \"Player\" (the first is 'Stranger')"}},
    {"FloorScaleThatPutsThePlayerAtNaN",
     With([](Level& l) {
       // The zero is on the parent: a transform flattened on y has no inverse, so a position in
       // the world cannot be turned back into one under the rug. The rug is itself walkable, so
       // the player does not start off the floor.
       l.player = R"({"name": "Rug", "position": [-4, 0, 0], "scale": [1, 0, 1],
                      "components": [{"type": "BoxCollider", "isStatic": true, "navArea": "walkable", "size": [2, 0.2, 2]}],
                      "children": [{"name": "Player", "tag": "Player"}]})";
     }),
     {"Test.json: Rug/Player: the player's parent 'Rug' is scaled (1, 0, 1): the player's first step puts it at NaN"}},
    {"HugeParentScaleThatPutsThePlayerAtNaN",
     With([](Level& l) {
       // No axis is 0, so looking for zeros would not find this one. 1e30 still fits a 32-bit
       // float, but 1e30 times 1e30 is 1e60, far past the limit of about 3.4e38, and becomes
       // infinity, from which NaN can follow.
       l.player = R"({"name": "Rig", "position": [-4, 0, 0], "scale": [1e30, 1, 1e30],
                      "children": [{"name": "Player", "tag": "Player"}]})";
     }),
     {"Test.json: Rig/Player: the player's parent 'Rig' is scaled (1e+30, 1, 1e+30): the player's first step puts it "
      "at NaN"}},
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as BrokenCase.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class BrokenLevel : public SceneChecksTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevel, ReportsEachProblemOnItsOwnLine) {
  const auto problems = Check(GetParam().level);
  // Stops here on a mismatch, so that the loop below never reads past the end of the expected
  // list.
  ASSERT_EQ(problems.size(), GetParam().expected.size()) << testing::PrintToString(problems);
  for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_THAT(problems[i], HasSubstr(GetParam().expected[i]));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(SceneChecks, BrokenLevel, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Scenes nobody walks in, and items a switch makes ----------------------------------------

TEST_F(SceneChecksTest, AScreenWithoutPlayerOrMissionsIsLeftAlone) {
  // A win screen may press a switch through a button: no floor, no player, nothing to walk.
  const auto problems = CheckText(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}]},
    {"name": "Porch", "children": [{"name": "Switch", "components": [{"type": "DemoSwitchActivationScript"}]}]}
  ]})");
  // The same gaps, no floor and no player, are problems in the NoWalkableFloor and NoPlayer cases,
  // where the scene has a mission to deliver.
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST_F(SceneChecksTest, ANameASwitchCanSpawnNeedsNoObjectInTheLevel) {
  Level level;
  // Rat is listed twice with no such object in the level, and one switch that spawns it is enough
  // for both. Without the switch, a name listed more often than it is carried is a problem, as in
  // NameListedTwiceWithOneObject.
  level.items = R"([{"objectName": "Key"}, {"objectName": "Rat"}, {"objectName": "Rat"}])";
  level.extra = R"({"name": "Mount", "position": [-5.8, 1.2, 0], "children": [{"name": "Switch",
                      "components": [{"type": "DemoSwitchActivationScript", "objectToSpawn": {"prefab": "Rat"}}]}]},)";
  std::string text = LevelText(level);
  // Swaps the opening brace of the text for a brace followed by the prefab list, so {"objects":
  // [...]} becomes {"prefabs": [...], "objects": [...]}. LevelText has no field for prefabs, and
  // the prefab must carry the tag "pick" to serve as a mission item.
  text.replace(text.find(R"({"objects")"), 1, R"({"prefabs": [{"name": "Rat", "tag": "pick"}], )");
  const auto problems = CheckText(text);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

// --- The mesh's boxes -----------------------------------------------------------------------

TEST_F(SceneChecksTest, TheMeshIsFedTheBoxesTheEngineFeedsItAtLoad) {
  testing_support::SceneFixture scene(t.engine, "Boxes.json");
  ASSERT_TRUE(scene.Stage(R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider", "isStatic": true, "navArea": "walkable", "size": [4, 0.2, 4]}]},
    {"name": "Wall", "position": [1, 1, 0], "rotation": [0, 90, 0], "scale": [2, 1, 1],
     "components": [{"type": "BoxCollider", "isStatic": true, "size": [1, 2, 0.2], "center": [0, 0.5, 0]}]},
    {"name": "Trigger", "components": [{"type": "BoxCollider", "isStatic": true, "isTrigger": true}]},
    {"name": "Crate", "components": [{"type": "BoxCollider"}]},
    {"name": "Door", "components": [{"type": "BoxCollider", "isStatic": true, "navArea": "none"}]},
    {"name": "Off", "components": [{"type": "BoxCollider", "isStatic": true, "enabled": false}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "Shelf", "components": [{"type": "BoxCollider", "isStatic": true}]}]},
    {"name": "Ball", "components": [{"type": "SphereCollider", "isStatic": true}]}
  ]})")) << scene.error;
  const auto boxes = app::StagedNavBoxes(scene.staged);
  // Only Floor and Wall are left. The others drop out for one reason each: Trigger is a trigger,
  // Crate is not static, Door opts out with navArea "none", Off is disabled, Shelf has an inactive
  // parent and Ball is not a box.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].walkable);
  EXPECT_EQ(boxes[0].halfExtents, glm::vec3(2.f, 0.1f, 2.f));
  // The wall names no navArea, so a static box is an obstacle unless it says otherwise.
  EXPECT_FALSE(boxes[1].walkable);
  // Half of the size (1, 2, 0.2) is (0.5, 1, 0.1), and the scale (2, 1, 1) makes it (1, 1, 0.1).
  // Had the 90 degree turn been applied, x and z would be swapped.
  EXPECT_EQ(boxes[1].halfExtents, glm::vec3(1.f, 1.f, 0.1f));  // scaled, not yet rotated
  // The object's y of 1 plus the offset of 0.5 gives 1.5; a turn about y leaves the height alone.
  EXPECT_NEAR(boxes[1].center.y, 1.5f, 1e-5f);                 // the collider's centre offset counts
}

// --- The command ----------------------------------------------------------------------------

TEST(CheckScenesCommand, TheShippedScenesPass) {
  const auto r = testing_support::RunGame(fmt::format("--check-scenes --assets '{}'", HV_DEFAULT_ASSETS_DIR));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("scenes OK"));
}

TEST(CheckScenesCommand, AMissionItemCarriedOutOfTheHouseFailsTheRun) {
  const testing_support::TempDir dir("hv-check-assets");
  const auto assets = dir.path / "assets";
  // Works on a copy because the scene file is rewritten below, and the other tests read the
  // shipped one.
  std::filesystem::copy(HV_DEFAULT_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);

  // Move the first mission's first item far outside the house.
  const auto file = assets / "scenes" / "Gameplay.json";
  // The ordered kind keeps the keys in file order, where plain nlohmann::json would sort them, so
  // the rewritten scene keeps its layout of keys.
  nlohmann::ordered_json scene;
  {
    // The inner block closes the file before it is opened again for writing.
    std::ifstream in(file);
    scene = nlohmann::ordered_json::parse(in);
  }
  std::string moved;
  // Takes the first direct child of "Items" tagged "pick". The variable moved doubles as the flag
  // that stops further moves and as the name looked for in the report. Reading the tag through
  // value() gives an empty string where there is none, while child["tag"] would add a null tag to
  // the scene.
  for (auto& root : scene["objects"])
    if (root["name"] == "Items")
      for (auto& child : root["children"])
        if (moved.empty() && child.value("tag", "") == "pick") {
          child["position"] = {80, 0.5, 80};
          moved = child["name"].get<std::string>();
        }
  // Without this, a scene with no such item would go on to be checked unchanged and fail later
  // with a less telling message.
  ASSERT_FALSE(moved.empty());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the game reads it.
  std::ofstream(file) << scene.dump(1);

  const auto r = testing_support::RunGame(fmt::format("--check-scenes --assets '{}'", assets.string()));
  EXPECT_EQ(r.exitCode, 1) << r.output;
  // The item's name appears twice, once in the object's path and once in the sentence, hence {0}
  // in both places.
  EXPECT_THAT(r.output, HasSubstr(fmt::format("Gameplay.json: Items/{0}: mission item '{0}' at (80.0, 0.5, 80.0) "
                                              "is not near any walkable floor",
                                              moved)));
  EXPECT_THAT(r.output, HasSubstr("1 problem(s)"));
}

// A shipped file replaced by a broken one: the check reports it, naming the file, the JSON path
// and what is wrong, and fails the run instead of crashing.
struct BrokenAsset {
  // Used in the test's name and in the name of the temporary folder, so it must be unique and fit
  // for both.
  const char* label;
  const char* file;  // under the assets folder
  // A function rather than a string, so that the text is built only when its case runs: one of
  // them reads a shipped file and another makes a very long string.
  std::string (*text)();
  const char* says;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const BrokenAsset& c, std::ostream* os) { *os << c.label; }

std::string BootWithAHugeNumber() {
  std::ifstream in(std::filesystem::path(HV_DEFAULT_ASSETS_DIR) / "scenes" / "Boot.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string from = "\"loadAfter\": 1.0";
  const auto at = text.find(from);
  // The returned sentence is not JSON, so if the scene no longer holds this text the case fails
  // instead of checking an unchanged file.
  if (at == std::string::npos) return "Boot.json changed: the test needs its loadAfter";
  // 1e400 is well-formed JSON, but the largest double is about 1.8e308.
  return text.replace(at, from.size(), "\"loadAfter\": 1e400");
}

// Each round opens one array and one object, and each is closed again, so the text is valid JSON
// and only its depth, far past 256 levels, is wrong.
std::string BootNested20000Deep() {
  std::string text = R"({"objects": [{"name": "N")";
  for (int i = 0; i < 20000; ++i) text += R"(, "children": [{"name": "N")";
  for (int i = 0; i < 20000; ++i) text += "}]";
  return text + "}]}";
}

// The number sits second in the list, which the report counts from 0 as scenes[1].
std::string BuildListWithAHugeNumber() { return R"({"scenes": ["Boot", 1e400]})"; }

class CheckScenesBrokenAsset : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(CheckScenesBrokenAsset, IsReportedAndFailsTheRun) {
  // The process id keeps test runs going on at the same time apart, and the label does the same
  // for the cases within one run.
  const auto assets = std::filesystem::temp_directory_path() /
                      fmt::format("hv-check-broken-{}-{}", ::getpid(), GetParam().label);
  // Clears what an interrupted run may have left under the same name, since the copy below fails
  // on files that already exist. A folder that is not there is no error.
  std::filesystem::remove_all(assets);
  std::filesystem::copy(HV_DEFAULT_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets / GetParam().file) << GetParam().text();

  const auto r = testing_support::RunGame(fmt::format("--check-scenes --assets '{}'", assets.string()));
  // Done before the expectations, as the output needed for them is already in r; a failed case
  // leaves no copy behind.
  std::filesystem::remove_all(assets);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr(GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckScenesBrokenAsset,
    ::testing::Values(
        BrokenAsset{"NumberBeyondDoubleInAScene", "scenes/Boot.json", BootWithAHugeNumber,
                    "scenes/Boot.json: objects[1].components[0].loadAfter: expected a number that fits a double, "
                    "found 1e400"},
        BrokenAsset{"SceneNestedTooDeep", "scenes/Boot.json", BootNested20000Deep,
                    "scenes/Boot.json: objects[0].children[0].children[0] ... children[0].children[0].children[0]: "
                    "nested deeper than the limit of 256 levels"},
        BrokenAsset{"NumberBeyondDoubleInTheBuildList", "scenes/build.json", BuildListWithAHugeNumber,
                    "scenes/build.json: scenes[1]: expected a number that fits a double, found 1e400"}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) { return std::string(info.param.label); });

}  // namespace
