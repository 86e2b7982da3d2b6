// The spawn and escape switch in a small level built from scene data: pressed through the
// first-person kit (look at it, interact), it pushes, lights up and sounds, ignores presses
// until its sound has ended, turns the player to its spawn point and spawns a copy named
// exactly like its template (a rat takes the spawn point as its home); the escape switch
// loads the win scene at once. A switch whose required layout is incomplete says what is
// missing, in the log and in the scene check, and still does what it can. Also here: the
// pick-up showing the current mission's drop zone, and a rat taking a carried object.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/gameplay/MissionManager.h"
#include "game/hazards/DemoSwitchActivationScript.h"
#include "game/hazards/Rat.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Render.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "support/SceneFixture.h"
#include "support/SceneJson.h"
#include "support/TestEngine.h"

using nlohmann::json;
using testing_support::ComponentOf;
using testing_support::ObjectAt;
using testing_support::Ref;
using testing_support::RemoveComponent;
using testing_support::RemoveObject;
using testing_support::TestEngine;

namespace {

// Goes into the level data as the length of the switchSound clip. One step of the tests below is
// 1/60 s, so the switch stays busy for about 60 steps after a press.
constexpr float kSoundLength = 1.f;  // the switch sound: the switch is busy this long
// Used both to edit the level data and to find the built object, so it has to match the names
// nested in Level(). The NoParent layout case is the one that moves the switch away from it.
constexpr const char* kSwitchPath = "SwitchPanel/Switch";

// Scripted input: a test raises a flag and the next poll hands it to the engine.
class Presses final : public engine::InputSource {
 public:
  engine::InputState Poll() override {
    engine::InputState s;
    s.interact = interact;
    s.pick = pick;
    // Clearing both flags makes each press last for a single poll. Without it the button would
    // stay held, and one Press() could count again once the switch is released.
    interact = pick = false;
    return s;
  }
  bool interact = false;
  bool pick = false;
};

/// The level: a player facing the switch 2 m ahead, a mission with button points, a drop
/// zone and a spawn point, the switch panel in its required layout, and a spawn point at eye
/// height behind the switch (so the turn keeps the switch in view).
json Level() {
  // The switch names itself as the target of onActivate: the kit's interaction runs that list, and
  // this entry leads back to buttonAction. The reference is a path, so it has to be rewritten when
  // the switch is moved.
  json switchComponent = {
      {"type", "DemoSwitchActivationScript"},
      {"promptText", "Press"},
      {"interactionSound", "click"},
      {"lightOnMaterial", "lampOn"},
      {"lightOffMaterial", "lampOff"},
      {"objectToSpawn", {{"prefab", "Key"}}},
      {"spawnPoint", Ref("SpawnPoint")},
      {"onActivate",
       json::array(
           {{{"target", Ref(kSwitchPath)}, {"component", "DemoSwitchActivationScript"}, {"op", "buttonAction"}}})}};
  // The part that moves. Layout cases edit it by index, clip 0 being the push clip and state 1
  // being "press", so keep that order when adding clips or states.
  json testSwitch = {
      {"name", "testSwitch"},
      {"components", json::array({{{"type", "ClipAnimation"},
                                   {"clips", json::array({{{"name", "SwitchTop|PushButton"}, {"length", 0.5}}})}},
                                  {{"type", "Animator"},
                                   {"states", json::array({{{"name", "idle"}}, {{"name", "press"}}})},
                                   {"defaultState", "idle"}}})}};
  // The panel holds the long switch sound, while the Switch child has its own source for the short
  // click. Bulb and light start in their off state, so a press shows as a change. LightFixture is
  // a sibling of Switch and is therefore reached through the parent.
  json panel = {
      {"name", "SwitchPanel"},
      {"position", {0, 1.6, 2}},
      {"components", json::array({{{"type", "AudioSource"}, {"clip", "switchSound"}}})},
      {"children",
       json::array(
           {{{"name", "LightFixture"},
             {"children",
              json::array({{{"name", "demoSwitchLightBulb"},
                            {"components", json::array({{{"type", "MeshRenderer"}, {"material", "lampOff"}}})}},
                           {{"name", "demoSwitchLightSource"},
                            {"components", json::array({{{"type", "Light"}, {"enabled", false}}})}}})}},
            {{"name", "Switch"},
             {"components", json::array({{{"type", "BoxCollider"}, {"isStatic", true}, {"size", {0.3, 0.3, 0.3}}},
                                         {{"type", "AudioSource"}},
                                         switchComponent})},
             {"children", json::array({testSwitch})}}})}};
  // The eyes are at 1.6 m, the same height as the panel, so the untouched view straight ahead
  // meets the switch's 0.3 m collider. Picking something up calls ShowDropZone on the Helpers
  // object.
  json player = {
      {"name", "Player"},
      {"tag", "Player"},
      {"components", json::array({{{"type", "CharacterMover"}},
                                  {{"type", "FirstPersonController"}},
                                  {{"type", "PickUpInteraction"},
                                   {"onPick", json::array({{{"target", Ref("Helpers")},
                                                            {"component", "ShowCurrentDropZone"},
                                                            {"op", "ShowDropZone"}}})}}})},
      {"children",
       json::array(
           {{{"name", "Eyes"}, {"position", {0, 1.6, 0}}, {"components", json::array({{{"type", "Camera"}}})}}})}};
  // The single mission of the level, which is why setting currentMissionIndex to 1 in the tests
  // means that no mission is left. It needs no items, because these tests only look at its button
  // points, drop zone and spawn point.
  json mission = {
      {"items", json::array()},       {"missionUIImageSlots", json::array()},
      {"tickObjects", json::array()}, {"buttonPoints", json::array({Ref("ButtonPoints/A"), Ref("ButtonPoints/B")})},
      {"dropZone", Ref("DropZone")},  {"spawnPoint", Ref("MissionSpawn")}};
  // SpawnPoint is turned by 45 degrees so that a copy spawned without its rotation would be
  // noticed. The Rat prefab has no homePoint, so a home found on a copy must have come from the
  // switch. MissionSpawn has no position and so differs from the switch's own spawn point.
  return {
      {"assets",
       {{"materials", {{"lampOn", {{"emissive", {1, 0.9, 0.6}}}}, {"lampOff", {{"color", {0.2, 0.2, 0.2, 1}}}}}},
        {"clips", {{"switchSound", {{"length", kSoundLength}}}, {"click", {{"length", 0.1}}}}}}},
      {"prefabs", json::array({{{"name", "Key"},
                                {"tag", "pick"},
                                {"components", json::array({{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}})}},
                               {{"name", "Rat"}, {"components", json::array({{{"type", "Rat"}}})}}})},
      {"objects",
       json::array({player,
                    {{"name", "Helpers"}, {"components", json::array({{{"type", "ShowCurrentDropZone"}}})}},
                    {{"name", "Missions"},
                     {"components", json::array({{{"type", "MissionManager"}, {"missions", json::array({mission})}}})}},
                    {{"name", "ButtonPoints"}, {"children", json::array({{{"name", "A"}}, {{"name", "B"}}})}},
                    {{"name", "DropZone"}},
                    {{"name", "MissionSpawn"}},
                    panel,
                    {{"name", "SpawnPoint"}, {"position", {0, 1.6, 5}}, {"rotation", {0, 45, 0}}}})}};
}

// Fixture for the tests below: a test edits the JSON from Level(), passes it to Load(), and then
// presses through the scripted input or calls the operation itself. Load() has to come first,
// since it fills the pointers that the tests use.
class Switch : public ::testing::Test {
 protected:
  // The input source is shared with the engine, so flags raised by a test reach the next poll.
  // Each registered scene builds one marker object, which lets the escape tests tell which scene
  // was loaded.
  Switch() : input(std::make_shared<Presses>()) {
    t.engine.SetInputSource(input);
    t.engine.scenes().RegisterBuilder("WinScene", [](engine::Engine& e) { e.CreateObject("YouEscaped"); });
    t.engine.scenes().RegisterBuilder("Credits", [](engine::Engine& e) { e.CreateObject("RollCredits"); });
  }

  /// Checks and builds the level; returns the scene check's lines.
  std::vector<std::string> Load(const json& level) {
    // The fixture is local to the call. Problems are collected from the staged scene before
    // Attach() hands it to the engine, and the first frame runs after that.
    testing_support::SceneFixture scene(t.engine);
    EXPECT_TRUE(scene.Stage(level.dump())) << scene.error;
    const std::vector<std::string> problems = scene.Problems();
    scene.Attach();
    t.Steps(1);  // the mission manager sets up mission 0 (hiding its button points and drop zone)
    // Looked up again on each Load(). A level without a switch, player or mission manager leaves
    // the matching pointer null, so tests that remove one must not use it.
    sw = t.engine.FindObjectOfType<DemoSwitchActivationScript>();
    controller = t.engine.FindObjectOfType<engine::FirstPersonController>();
    manager = MissionManager::instance.Get();
    return problems;
  }

  // Finds an object by path: the part before the first slash names a root, the rest is searched
  // below it. "SwitchPanel/Switch/testSwitch" becomes root "SwitchPanel" and "Switch/testSwitch".
  // The first root with a matching name decides, even if the rest is not found below it; with no
  // such root the result is null.
  engine::SceneObject* Obj(const std::string& path) const {
    const auto slash = path.find('/');
    for (engine::SceneObject* root : t.engine.RootObjects())
      if (root->Name() == path.substr(0, slash))
        return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    return nullptr;
  }

  // Raises the flag and runs the one frame that reads it. It reaches the switch only while the
  // player looks at it, and that frame counts as time: steps run afterwards are counted from the
  // end of the press frame.
  void Press() {
    input->interact = true;
    t.Steps(1);
  }

  // Undoes the hiding done in the first frame of Load(). Without this the points would be inactive
  // before the press, and a check that the press hides them would prove nothing.
  void ShowButtonPoints() {
    Obj("ButtonPoints/A")->SetActive(true);
    Obj("ButtonPoints/B")->SetActive(true);
  }

  /// Live copies of a template: objects with that exact name outside the prefabs.
  std::vector<engine::SceneObject*> Copies(const std::string& name) const {
    // AllObjects() also lists the prefab templates, so the Key template has to be filtered out or
    // the count would be one too high. Objects already destroyed are left out as well.
    std::vector<engine::SceneObject*> out;
    for (const auto& o : t.engine.AllObjects())
      if (!o->IsTemplate() && o->IsAlive() && o->Name() == name) out.push_back(o.get());
    return out;
  }

  // The long sound on the panel that keeps the switch busy, not the click source on the Switch
  // child. Neither this nor the two accessors below check for null, so they do not suit layouts
  // where that piece was removed.
  engine::AudioSource* SwitchSound() const { return Obj("SwitchPanel")->GetComponent<engine::AudioSource>(); }
  engine::MeshRenderer* Bulb() const {
    return Obj("SwitchPanel/LightFixture/demoSwitchLightBulb")->GetComponent<engine::MeshRenderer>();
  }
  engine::Light* Lamp() const {
    return Obj("SwitchPanel/LightFixture/demoSwitchLightSource")->GetComponent<engine::Light>();
  }

  // The engine owns the objects behind the raw pointers below; Load() sets them.
  TestEngine t{RegisterGameTypes};
  std::shared_ptr<Presses> input;
  DemoSwitchActivationScript* sw = nullptr;
  engine::FirstPersonController* controller = nullptr;
  MissionManager* manager = nullptr;
};

// --------------------------------------------------------------------------------------
// The press

TEST_F(Switch, LevelPassesTheSceneCheck) {
  // An empty list means the scene check had nothing to report. The layout cases build on this: any
  // line they get comes from the one piece they took out.
  EXPECT_EQ(Load(Level()), std::vector<std::string>{});
  EXPECT_FALSE(t.log->ContainsSubstring("DemoSwitchActivationScript"));
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->childSwitch.Get(), Obj("SwitchPanel/Switch/testSwitch"));
  EXPECT_EQ(sw->demoSwitchLightBulb.Get(), Obj("SwitchPanel/LightFixture/demoSwitchLightBulb"));
  EXPECT_EQ(sw->demoSwitchLightSource.Get(), Obj("SwitchPanel/LightFixture/demoSwitchLightSource"));
  // No input was given, so this also shows that the player's starting view already rests on the
  // switch, which Press() depends on.
  EXPECT_EQ(controller->prompt, "Press");
}

TEST_F(Switch, PressPushesTheSwitchLightsTheLampAndPlaysTheSounds) {
  Load(Level());
  ShowButtonPoints();
  Press();
  EXPECT_TRUE(sw->buttonActionInProgress);
  auto* moving = Obj("SwitchPanel/Switch/testSwitch");
  auto* clips = moving->GetComponent<engine::ClipAnimation>();
  EXPECT_EQ(clips->PlayingClip(), "SwitchTop|PushButton");
  // The level data gives this clip no speed, so the value is not read from the scene.
  EXPECT_FLOAT_EQ(clips->clips[0].speed, 1.5f);
  EXPECT_EQ(moving->GetComponent<engine::Animator>()->CurrentState(), "press");
  EXPECT_EQ(Bulb()->material, sw->lightOnMaterial);
  EXPECT_TRUE(Lamp()->enabled());
  EXPECT_TRUE(SwitchSound()->isPlaying());
  // The kit's standard interaction step: the click on the switch's own source.
  EXPECT_EQ(Obj(kSwitchPath)->GetComponent<engine::AudioSource>()->OneShotCount(), 1u);
  // The running mission's button points are hidden again.
  EXPECT_FALSE(Obj("ButtonPoints/A")->ActiveSelf());
  EXPECT_FALSE(Obj("ButtonPoints/B")->ActiveSelf());
}

// The wait is pinned to the frame: 29 steps after the press frame there is no copy, and the 30th
// brings it, 30 × 1/60 s = 0.5 s.
TEST_F(Switch, SpawnsACopyNamedExactlyLikeItsTemplateHalfASecondLater) {
  Load(Level());
  Press();
  t.Steps(29);
  EXPECT_TRUE(Copies("Key").empty());
  t.Steps(1);
  const auto keys = Copies("Key");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(Copies("Key (Clone)").empty());
  EXPECT_EQ(keys[0]->Tag(), "pick");
  const engine::SceneObject* spawn = Obj("SpawnPoint");
  EXPECT_EQ(keys[0]->Position(), spawn->Position());
  // For unit quaternions a dot product of 1 means the same rotation. A copy left unrotated would
  // give cos(22.5°), about 0.924, against the 45 degree spawn point, and fail.
  EXPECT_NEAR(glm::dot(keys[0]->Rotation(), spawn->Rotation()), 1.f, 1e-5f);
  // The Key template has no Rat component, so the step that hands out a home has to cope with
  // copies that are not rats.
  EXPECT_EQ(keys[0]->GetComponent<Rat>(), nullptr);
}

TEST_F(Switch, TurnsThePlayerToTheSpawnPoint) {
  json level = Level();
  // From the player at the origin, (5, 5) in x and z lies at a yaw of 45 degrees. The mission's
  // own spawn point sits at the origin, so this angle can only come from the switch's spawnPoint.
  ObjectAt(level, "SpawnPoint")["position"] = {5, 0, 5};
  Load(level);
  Press();
  EXPECT_TRUE(controller->IsTurning());
  t.Steps(18);  // 0.3 s
  EXPECT_FALSE(controller->IsTurning());
  EXPECT_NEAR(controller->Yaw(), 45.f, 1e-3f);
}

TEST_F(Switch, SecondPressWhileTheSoundPlaysDoesNothing) {
  Load(Level());
  Press();
  // One-shots are counted on the click source, because an ignored press must not even make the
  // click.
  auto* click = Obj(kSwitchPath)->GetComponent<engine::AudioSource>();
  t.Steps(10);
  Press();
  EXPECT_EQ(click->OneShotCount(), 1u);
  // An accepted second press would have spawned its copy 30 steps after it, well inside these 100
  // steps, so a single key shows that it was dropped.
  t.Steps(100);  // well past the sound and both possible spawns
  EXPECT_EQ(Copies("Key").size(), 1u);
}

TEST_F(Switch, ReleasesWhenTheSoundHasEndedAndCanBePressedAgain) {
  Load(Level());
  Press();
  // The sound lasts about 60 steps. The checks sit on both sides of its end, at 58 and 61 steps
  // after the press frame, which leaves room for a frame of rounding.
  t.Steps(58);
  EXPECT_TRUE(sw->buttonActionInProgress);  // the sound still plays
  EXPECT_EQ(sw->promptText, "Press");
  t.Steps(3);
  EXPECT_FALSE(SwitchSound()->isPlaying());
  EXPECT_FALSE(sw->buttonActionInProgress);
  EXPECT_EQ(Bulb()->material, sw->lightOffMaterial);
  EXPECT_FALSE(Lamp()->enabled());
  EXPECT_EQ(sw->promptText, "Press me again?");
  t.Steps(1);  // the player's view reads the new prompt in its next update
  EXPECT_EQ(controller->prompt, "Press me again?");
  // The first key stays in the level, so a second accepted press brings the count to two.
  Press();
  EXPECT_TRUE(sw->buttonActionInProgress);
  t.Steps(30);
  EXPECT_EQ(Copies("Key").size(), 2u);
}

TEST_F(Switch, SpawnedRatTakesTheSpawnPointAsItsHome) {
  json level = Level();
  // Swaps the template for the Rat prefab and leaves spawnPoint as it was, so the same point
  // serves as the place of the copy and as its home.
  ComponentOf(ObjectAt(level, kSwitchPath), "DemoSwitchActivationScript")["objectToSpawn"] = {{"prefab", "Rat"}};
  Load(level);
  Press();
  t.Steps(30);
  const auto rats = Copies("Rat");
  ASSERT_EQ(rats.size(), 1u);
  auto* rat = rats[0]->GetComponent<Rat>();
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(rat->homePoint.Get(), Obj("SpawnPoint"));
}

// Covers the two halves in turn: first a spawn point without a template through a real press, then
// a template without a spawn point.
TEST_F(Switch, WithoutSpawnPointOrTemplateNothingIsSpawned) {
  json level = Level();
  json& c = ComponentOf(ObjectAt(level, kSwitchPath), "DemoSwitchActivationScript");
  c.erase("objectToSpawn");
  Load(level);
  Press();
  t.Steps(40);
  EXPECT_TRUE(Copies("Key").empty());
  sw->objectToSpawn = t.engine.FindTemplate("Key");
  sw->spawnPoint = nullptr;
  // Calls the spawn step itself, which skips the half-second wait and the busy state left by the
  // press above.
  sw->Spawn();
  EXPECT_TRUE(Copies("Key").empty());
}

// --------------------------------------------------------------------------------------
// The escape switch

struct EscapeCase {
  const char* name;
  std::string winSceneName;  // empty: the default
  std::string marker;        // an object of the loaded scene
};

class EscapeSwitch : public Switch, public ::testing::WithParamInterface<EscapeCase> {};

// Follows the press in two stages: the load is already pending when the press frame ends, and the
// following step carries it out.
TEST_P(EscapeSwitch, LoadsTheWinSceneAtOnceWithoutTouchingTheTimeScale) {
  json level = Level();
  json& c = ComponentOf(ObjectAt(level, kSwitchPath), "DemoSwitchActivationScript");
  c["isEscapeButton"] = true;
  // The field is left out for the empty case, so the component's own default is what gets tested.
  if (!GetParam().winSceneName.empty()) c["winSceneName"] = GetParam().winSceneName;
  Load(level);
  ShowButtonPoints();
  // A value other than 0 or 1, so that both stopping time and resetting it to normal would show.
  t.engine.time().SetTimeScale(0.75f);
  Press();
  // Requested in the press itself: no loading screen counts up to it.
  ASSERT_TRUE(t.engine.scenes().PendingLoad().has_value());
  EXPECT_EQ(*t.engine.scenes().PendingLoad(), GetParam().winSceneName.empty() ? "WinScene" : GetParam().winSceneName);
  EXPECT_TRUE(Obj("ButtonPoints/A")->ActiveSelf());  // the mission is not consulted
  EXPECT_FALSE(controller->IsTurning());
  EXPECT_TRUE(Lamp()->enabled());
  t.Steps(1);
  EXPECT_NE(Obj(GetParam().marker), nullptr);
  EXPECT_FLOAT_EQ(t.engine.time().timeScale(), 0.75f);
  // 60 steps are 1 s of real time and 0.75 s at this time scale. Either is past the half second
  // after which an ordinary press spawns, so no delayed copy was left behind.
  t.Steps(60);
  EXPECT_TRUE(Copies("Key").empty());
}

INSTANTIATE_TEST_SUITE_P(Scenes, EscapeSwitch,
                         ::testing::Values(EscapeCase{"DefaultWinScene", "", "YouEscaped"},
                                           EscapeCase{"ConfiguredScene", "Credits", "RollCredits"}),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST_F(Switch, EscapeWorksAfterTheLastMission) {
  json level = Level();
  ComponentOf(ObjectAt(level, kSwitchPath), "DemoSwitchActivationScript")["isEscapeButton"] = true;
  Load(level);
  // Index 1 is one past the single mission, so there is no current mission and the escape has to
  // work without one.
  manager->currentMissionIndex = 1;
  Press();
  t.Steps(1);
  EXPECT_NE(Obj("YouEscaped"), nullptr);
}

// --------------------------------------------------------------------------------------
// Without a mission, a spawn point or a player

TEST_F(Switch, MissionWithoutSpawnPointDoesNotTurnThePlayerButStillSpawns) {
  json level = Level();
  // The mission itself remains, which separates two effects: its button points are still hidden,
  // but with no spawn point on the mission the player is not turned. The key still appears,
  // because the copy is placed at the switch's own spawnPoint.
  ComponentOf(ObjectAt(level, "Missions"), "MissionManager")["missions"][0].erase("spawnPoint");
  Load(level);
  ShowButtonPoints();
  Press();
  EXPECT_FALSE(controller->IsTurning());
  EXPECT_FALSE(Obj("ButtonPoints/A")->ActiveSelf());
  t.Steps(30);
  EXPECT_EQ(Copies("Key").size(), 1u);
}

TEST_F(Switch, AfterTheLastMissionOnlyTheMissionStepsAreSkipped) {
  Load(Level());
  manager->currentMissionIndex = 1;  // every mission done: there is no current mission
  // The points must be visible before the press, since staying visible is the sign that the
  // mission steps were skipped.
  ShowButtonPoints();
  Press();
  EXPECT_TRUE(Obj("ButtonPoints/A")->ActiveSelf());
  EXPECT_FALSE(controller->IsTurning());
  EXPECT_TRUE(sw->buttonActionInProgress);
  t.Steps(30);
  EXPECT_EQ(Copies("Key").size(), 1u);
}

TEST_F(Switch, WithoutMissionManagerAndPlayerThePressStillSpawns) {
  json level = Level();
  RemoveObject(level, "Missions");
  RemoveObject(level, "Player");
  Load(level);
  ASSERT_EQ(manager, nullptr);
  // With no player nobody can look at the switch, so the operation is called by name, the same one
  // that onActivate leads to. The assertion also fails if the name is not known to the component.
  ASSERT_TRUE(engine::CallOperation(*sw, "buttonAction"));
  t.Steps(30);
  EXPECT_EQ(Copies("Key").size(), 1u);
}

// The reverse of the mission without a spawn point: the mission asks for a turn, but the switch
// has no point to turn to. The same missing point also means that nothing is spawned.
TEST_F(Switch, MissionSpawnPointWithoutTheSwitchsOwnIsReportedAndNothingBreaks) {
  json level = Level();
  ComponentOf(ObjectAt(level, kSwitchPath), "DemoSwitchActivationScript").erase("spawnPoint");
  Load(level);
  Press();
  EXPECT_FALSE(controller->IsTurning());
  EXPECT_TRUE(
      t.log->Contains("DemoSwitchActivationScript on 'SwitchPanel/Switch': the mission has a spawn point "
                      "but this switch's spawnPoint is not set; the player is not turned"));
  t.Steps(30);
  EXPECT_TRUE(Copies("Key").empty());
}

// --------------------------------------------------------------------------------------
// The required layout

struct LayoutCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*breakIt)(json& level);
  // Where the switch is after the edit, as it appears in the messages.
  std::string switchPath;
  // Exact message texts in the order in which the scene check reports them; the log is searched
  // for the same texts.
  std::vector<std::string> missing;
};

class SwitchLayout : public Switch, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SwitchLayout, MissingPieceIsLoggedAndReportedAndThePressStillWorks) {
  const LayoutCase& c = GetParam();
  json level = Level();
  c.breakIt(level);
  const auto problems = Load(level);
  std::vector<std::string> expectedProblems;
  for (const std::string& piece : c.missing) {
    // Each piece is expected twice with the same wording, once as a line of the scene check and
    // once in the log, differing only in the prefix.
    expectedProblems.push_back("T.json: " + c.switchPath + ": DemoSwitchActivationScript: missing " + piece);
    EXPECT_TRUE(t.log->Contains("DemoSwitchActivationScript on '" + c.switchPath + "': missing " + piece)) << piece;
  }
  // Comparing whole lists also rules out extra lines, such as follow-up reports about parts of a
  // piece that is itself missing.
  EXPECT_EQ(problems, expectedProblems);
  ASSERT_NE(sw, nullptr);
  // Called by name so that the result does not depend on what the player sees in the changed
  // layout.
  ASSERT_TRUE(engine::CallOperation(*sw, "buttonAction"));
  // 90 steps are 1.5 s, enough for the spawn at 0.5 s and the 1 s sound. The case without a switch
  // sound must release too, although there is nothing to wait for.
  t.Steps(90);  // spawn, sound over, release
  EXPECT_EQ(Copies("Key").size(), 1u);
  EXPECT_FALSE(sw->buttonActionInProgress);
  EXPECT_EQ(sw->promptText, "Press me again?");
}

// These live at namespace scope so that the lambdas of the table can use them without a capture.
const char* kPanel = "SwitchPanel";
const char* kMoving = "SwitchPanel/Switch/testSwitch";

// Each case takes away or renames one piece. When a parent piece is gone, what it should have held
// is not listed: without testSwitch there is one line and none about its clip or Animator.
// LightFixture gives two lines because bulb and light are looked up separately. A hidden
// testSwitch counts as missing.
INSTANTIATE_TEST_SUITE_P(
    Pieces, SwitchLayout,
    ::testing::Values(
        LayoutCase{"NoBulb",
                   [](json& l) { RemoveObject(l, "SwitchPanel/LightFixture/demoSwitchLightBulb"); },
                   kSwitchPath,
                   {"\"LightFixture/demoSwitchLightBulb\" below the parent 'SwitchPanel'"}},
        LayoutCase{"NoLightSource",
                   [](json& l) { RemoveObject(l, "SwitchPanel/LightFixture/demoSwitchLightSource"); },
                   kSwitchPath,
                   {"\"LightFixture/demoSwitchLightSource\" below the parent 'SwitchPanel'"}},
        LayoutCase{"NoLightFixture",
                   [](json& l) { RemoveObject(l, "SwitchPanel/LightFixture"); },
                   kSwitchPath,
                   {"\"LightFixture/demoSwitchLightBulb\" below the parent 'SwitchPanel'",
                    "\"LightFixture/demoSwitchLightSource\" below the parent 'SwitchPanel'"}},
        LayoutCase{
            "BulbWithoutRenderer",
            [](json& l) { RemoveComponent(ObjectAt(l, "SwitchPanel/LightFixture/demoSwitchLightBulb"), "MeshRenderer"); },
            kSwitchPath,
            {"a MeshRenderer on 'SwitchPanel/LightFixture/demoSwitchLightBulb'"}},
        LayoutCase{
            "SourceWithoutLight",
            [](json& l) { RemoveComponent(ObjectAt(l, "SwitchPanel/LightFixture/demoSwitchLightSource"), "Light"); },
            kSwitchPath,
            {"a Light on 'SwitchPanel/LightFixture/demoSwitchLightSource'"}},
        LayoutCase{"NoSwitchSound",
                   [](json& l) { RemoveComponent(ObjectAt(l, kPanel), "AudioSource"); },
                   kSwitchPath,
                   {"an AudioSource (the switch sound) on the parent 'SwitchPanel'"}},
        LayoutCase{"NoTestSwitch",
                   [](json& l) { RemoveObject(l, kMoving); },
                   kSwitchPath,
                   {"an active \"testSwitch\" below the switch"}},
        LayoutCase{"TestSwitchHidden",
                   [](json& l) { ObjectAt(l, kMoving)["active"] = false; },
                   kSwitchPath,
                   {"an active \"testSwitch\" below the switch"}},
        LayoutCase{"NoClipAnimation",
                   [](json& l) { RemoveComponent(ObjectAt(l, kMoving), "ClipAnimation"); },
                   kSwitchPath,
                   {"a ClipAnimation on 'SwitchPanel/Switch/testSwitch'"}},
        LayoutCase{
            "NoPushClip",
            [](json& l) { ComponentOf(ObjectAt(l, kMoving), "ClipAnimation")["clips"][0]["name"] = "SwitchTop|Push"; },
            kSwitchPath,
            {"the clip \"SwitchTop|PushButton\" on 'SwitchPanel/Switch/testSwitch'"}},
        LayoutCase{"NoAnimator",
                   [](json& l) { RemoveComponent(ObjectAt(l, kMoving), "Animator"); },
                   kSwitchPath,
                   {"an Animator on 'SwitchPanel/Switch/testSwitch'"}},
        LayoutCase{"NoPressState",
                   [](json& l) { ComponentOf(ObjectAt(l, kMoving), "Animator")["states"][1]["name"] = "pressed"; },
                   kSwitchPath,
                   {"the Animator state \"press\" on 'SwitchPanel/Switch/testSwitch'"}},
        LayoutCase{"NoParent",
                   [](json& l) {
                     // Taken by value, because the removal on the next line destroys the original
                     // node.
                     json sw = ObjectAt(l, kSwitchPath);
                     RemoveObject(l, kSwitchPath);
                     // As a root the switch no longer inherits the panel's position, so it is
                     // given the same one to stay where it was.
                     sw["position"] = {0, 1.6, 2};
                     // The old path no longer exists once the switch is a root, so its reference
                     // to itself has to follow.
                     ComponentOf(sw, "DemoSwitchActivationScript")["onActivate"][0]["target"] = Ref("Switch");
                     l["objects"].push_back(sw);
                   },
                   "Switch",
                   {"a parent holding the switch sound and \"LightFixture\""}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

struct MovingPartCase {
  const char* name;
  // Hides the parent of the second testSwitch, not the testSwitch itself, so the case checks
  // activity through the hierarchy.
  bool hideCover;
  std::string expected;
};

class SwitchMovingPart : public Switch, public ::testing::WithParamInterface<MovingPartCase> {};

TEST_P(SwitchMovingPart, LastActiveTestSwitchBelowTheSwitchWins) {
  json level = Level();
  json& sw = ObjectAt(level, kSwitchPath);
  // A copy made before the list grows, since push_back may move the elements that a reference
  // would point to.
  json second = sw["children"][0];
  // Appended after the original, so the copy under Cover comes later in the search. With Cover
  // shown the later one is chosen; with Cover hidden the choice falls back to the first.
  sw["children"].push_back({{"name", "Cover"}, {"active", !GetParam().hideCover}, {"children", json::array({second})}});
  Load(level);
  // The local JSON reference has the same name as the fixture's switch pointer and hides it, hence
  // the explicit this.
  EXPECT_EQ(this->sw->childSwitch.Get(), Obj(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SwitchMovingPart,
                         ::testing::Values(MovingPartCase{"LaterOneWins", false, "SwitchPanel/Switch/Cover/testSwitch"},
                                           MovingPartCase{"HiddenOneIsSkipped", true, "SwitchPanel/Switch/testSwitch"}),
                         [](const ::testing::TestParamInfo<MovingPartCase>& info) {
                           return std::string(info.param.name);
                         });

// --------------------------------------------------------------------------------------
// The pick-up in the level

/// The level with a key to the player's left, in reach once the player turns to it.
json LevelWithKey() {
  // The key is 1.2 m away towards -X at eye height, so a yaw of -90 degrees with no pitch looks
  // straight at it. At the start the player faces the switch and does not have it in view.
  json level = Level();
  level["objects"].push_back({{"name", "Key"},
                              {"tag", "pick"},
                              {"position", {-1.2, 1.6, 0}},
                              {"components", json::array({{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}})}});
  return level;
}

TEST_F(Switch, PickingUpShowsTheCurrentMissionsDropZone) {
  Load(LevelWithKey());
  EXPECT_FALSE(Obj("DropZone")->ActiveSelf());  // hidden while the mission is set up
  engine::SceneObject* key = Obj("Key");
  controller->SetLook(-90.f, 0.f);
  input->pick = true;
  t.Steps(1);
  auto* pickUp = Obj("Player")->GetComponent<engine::PickUpInteraction>();
  ASSERT_EQ(pickUp->Carried(), key);
  // Shown through the player's onPick list: it calls ShowDropZone on Helpers, which turns to the
  // current mission's zone.
  EXPECT_TRUE(Obj("DropZone")->ActiveSelf());
}

TEST_F(Switch, PickingUpAfterTheLastMissionShowsNothing) {
  Load(LevelWithKey());
  manager->currentMissionIndex = 1;
  controller->SetLook(-90.f, 0.f);
  input->pick = true;
  t.Steps(1);
  // The pick-up itself must still succeed. Otherwise the hidden drop zone would only show that
  // nothing had been picked up.
  EXPECT_NE(Obj("Player")->GetComponent<engine::PickUpInteraction>()->Carried(), nullptr);
  EXPECT_FALSE(Obj("DropZone")->ActiveSelf());
}

TEST_F(Switch, RatTakesTheObjectThePlayerCarries) {
  json level = LevelWithKey();
  // More than 20 m from the player, so the rat cannot get home within the steps below and destroy
  // the key before it is checked.
  level["objects"].push_back({{"name", "Nest"}, {"position", {-20, 0, 20}}});
  // Starts 6 m from the player along z. At the default 3 m/s the 120 steps, 2 s, allow 6 m of
  // walking, less the frame spent searching, and the 0.7 m pick-up distance shortens the way.
  level["objects"].push_back({{"name", "Rat"},
                              {"position", {-0.9, 1.35, 6}},
                              {"components", json::array({{{"type", "Rat"}, {"homePoint", Ref("Nest")}}})}});
  Load(level);
  engine::SceneObject* key = Obj("Key");
  controller->SetLook(-90.f, 0.f);
  input->pick = true;
  t.Steps(1);
  auto* pickUp = Obj("Player")->GetComponent<engine::PickUpInteraction>();
  ASSERT_EQ(pickUp->Carried(), key);
  t.Steps(120);  // the rat walks up to the player and takes the key onto its back
  // The player's side has to notice the loss too: once the key hangs on the rat, the kit no longer
  // reports it as carried.
  EXPECT_EQ(pickUp->Carried(), nullptr);
  EXPECT_EQ(key->Parent(), Obj("Rat"));
}

}  // namespace
