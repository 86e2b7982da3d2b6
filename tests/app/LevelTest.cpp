// The shipped level files, loaded headless: the house passes every scene check; its missions
// are wired to things that exist; closed doors stop the player and not the mesh; the game
// mode picks the monster, which stands on the mesh and can reach the player; the rats go for
// the scraps; the walk-in trigger reveals the ghost; the panels' buttons drive the play
// controls; ten seconds of play log nothing alarming; and the house can be played through,
// button chain, big door and escape switch included, to the win scene and back to the menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/SceneChecks.h"
#include "game/GameTypes.h"
#include "game/gameplay/MissionDropZone.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/ChasingEnemy.h"
#include "game/hazards/DemoSwitchActivationScript.h"
#include "game/hazards/Ghost.h"
#include "game/hazards/ModeSelector.h"
#include "game/hazards/Rat.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Render.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "platform/fpkit/PlayerHands.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

// Runs the game's own scenes in a TestEngine built from this configuration and plays them through
// the Level fixture. Load switches to the house and fills the fixture's pointers, so it comes
// before the helpers that use the manager or the player. Those helpers place the player directly,
// and t.Steps lets the game react, with 60 steps counted as one second. Missions build on each
// other: delivering one opens the way to the next, so the later tests deliver them in index order.
// The parameterised fixtures derive from Level and repeat one scenario per mode or button.
engine::EngineConfig LevelConfig() {
  engine::EngineConfig cfg;
  cfg.assetsDir = HV_DEFAULT_ASSETS_DIR;
  cfg.modules.push_back(RegisterGameTypes);
  return cfg;
}

std::vector<std::string> CheckSceneFile(engine::Engine& e, const std::string& name) {
  testing_support::SceneFixture scene(e);
  // A file that cannot be staged comes back as a one-entry list, so it fails the caller's check
  // for an empty list just as a found problem would.
  if (!scene.StageFile(e.AssetsDir() / "scenes" / (name + ".json"))) return {scene.error};
  return scene.Problems({engine::ValidateStaged, app::CheckReachability});
}

std::vector<std::string> Alarms(const engine::MemorySink& log) {
  std::vector<std::string> out;
  // Whatever is not Info counts, so a level added to the log later would be an alarm too.
  for (const auto& entry : log.Entries())
    if (entry.level != engine::LogLevel::Info) out.push_back(entry.message);
  return out;
}

class Level : public ::testing::Test {
 protected:
  void Load(std::optional<int> mode = std::nullopt) {
    // The mode has to be stored before the scene loads, because the monster is picked when the
    // house starts. Without a value the key is left alone, which is how the no-mode case is
    // tested.
    if (mode) t.engine.prefs().SetInt(ModeSelector::kModeKey, *mode);
    t.engine.scenes().LoadScene("Gameplay");
    t.Steps(1);  // the scene change, then the first frame: mission 0 is set up
    ASSERT_EQ(t.engine.scenes().ActiveSceneName(), "Gameplay");
    manager = MissionManager::instance.Get();
    ASSERT_NE(manager, nullptr);
    player = t.engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    controller = player->GetComponent<engine::FirstPersonController>();
    pickUp = player->GetComponent<engine::PickUpInteraction>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(pickUp, nullptr);
  }

  // Splits at the first slash: "HUD/PausePanel/HomeButton" looks for a root named HUD and asks it
  // for "PausePanel/HomeButton". Roots may share a name, so one without the rest of the path is
  // passed over and the search goes on. When nothing matches, the test is marked failed and null
  // is returned.
  engine::SceneObject* Obj(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (engine::SceneObject* root : t.engine.RootObjects()) {
      if (root->Name() != head) continue;
      if (slash == std::string::npos) return root;
      if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
  bool Shown(const std::string& path) const { return Obj(path)->ActiveInHierarchy(); }

  // Names are not unique among the pick objects, so this returns a list; its size tells how many
  // of an item are left.
  std::vector<engine::SceneObject*> Picks(const std::string& name) const {
    std::vector<engine::SceneObject*> out;
    for (auto* o : t.engine.FindObjectsWithTag("pick"))
      if (o->Name() == name) out.push_back(o);
    return out;
  }

  /// Stands the player at `at` looking along `yaw` (degrees, 0 is +Z), level.
  void Stand(glm::vec3 at, float yaw = 0.f) {
    player->SetPosition(at);
    controller->SetLook(yaw, 0.f);
  }

  /// What the player does: takes the object (the pick-up's on-pick binding shows the running
  /// mission's drop zone) and walks into that zone carrying it. A rejected object stays in
  /// the player's hands and is put down.
  void Deliver(const std::string& name, bool accepted = true) {
    SCOPED_TRACE(name);
    auto picks = Picks(name);
    ASSERT_FALSE(picks.empty()) << "no " << name << " left";
    ASSERT_TRUE(pickUp->PickUp(*picks.back()));
    const Mission* mission = manager->CurrentMission();
    ASSERT_NE(mission, nullptr);
    // Held from before the delivery, because accepting the last item of a mission moves
    // CurrentMission on. The checks below must look at the zone that took the item, not at the
    // next one.
    engine::SceneObject* zone = mission->dropZone.Get();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(zone->ActiveInHierarchy()) << "picking up did not show the drop zone";
    Stand(zone->Position());
    t.Steps(2);
    // Accepted means the hands are empty afterwards, rejected means they still hold the object;
    // both cases fit in this one comparison.
    EXPECT_EQ(pickUp->Carried() == nullptr, accepted);
    // After the very last delivery no mission is current, and its zone keeps its state.
    if (manager->CurrentMission()) {
      EXPECT_FALSE(zone->ActiveInHierarchy()) << "the zone stays shown after a delivery";
    }
    // Leaves the same state after either outcome: nothing in the hands and the player out of the
    // zone, ready for the next call.
    pickUp->Drop();
    Stand(kSafeSpot);
  }

  void DeliverMission(int index) {
    ASSERT_EQ(manager->currentMissionIndex, index);
    // The names are copied before the first delivery, so the loop does not lean on manager state
    // that deliveries change. A name listed twice stays in twice and is delivered twice. The index
    // must be that of the running mission.
    std::vector<std::string> names;
    for (const MissionItem& item : manager->missions[static_cast<std::size_t>(index)].items)
      names.push_back(item.objectName);
    for (const auto& name : names) Deliver(name);
  }

  /// Reaches out with the hands and gives the touch a few frames.
  void Touch(glm::vec3 standAt) {
    Stand(standAt);
    auto* hands = player->GetComponentInChildren<engine::PlayerHands>();
    ASSERT_NE(hands, nullptr);
    // One frame passes at the new place before the hands go out; the 20 frames after the reach are
    // a third of a second.
    t.Steps(1);
    hands->Reach();
    t.Steps(20);
  }

  /// How far the player's body gets when it tries to walk `delta` from `from`.
  glm::vec3 Walk(glm::vec3 from, glm::vec3 delta) {
    player->SetPosition(from);
    player->GetComponent<engine::CharacterMover>()->Move(delta);
    return player->Position();
  }

  // Away from the monster's reach, inside the house.
  static constexpr glm::vec3 kSafeSpot{2.f, 0.f, -6.5f};

  // GoogleTest builds a new fixture for each test, so no engine, log or scene carries over from
  // one to the next.
  TestEngine t{{}, LevelConfig(), true};
  // These four point into the loaded house and own nothing. They are null until Load and must not
  // be used once another scene has replaced it.
  MissionManager* manager = nullptr;
  engine::SceneObject* player = nullptr;
  engine::FirstPersonController* controller = nullptr;
  engine::PickUpInteraction* pickUp = nullptr;
};

// --- The files ------------------------------------------------------------------------------

TEST_F(Level, TheShippedScenesPassEveryCheck) {
  // Load is not needed here: the files are staged and checked without being played.
  for (const char* scene : {"Gameplay", "WinScene"}) {
    SCOPED_TRACE(scene);
    const auto problems = CheckSceneFile(t.engine, scene);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  }
}

TEST_F(Level, TheSceneStandsAtBuildIndexTwo) {
  EXPECT_EQ(t.engine.scenes().BuildIndexOf("Gameplay"), 2);
  EXPECT_GE(t.engine.scenes().BuildIndexOf("WinScene"), 0);
}

// --- Missions -------------------------------------------------------------------------------

TEST_F(Level, EveryMissionIsWiredToThingsInTheHouse) {
  Load();
  // Other tests deliver missions 0, 1 and 2 by index.
  ASSERT_GE(manager->missions.size(), 3u);
  bool someNameTwice = false;
  std::map<std::string, int> needed;
  for (std::size_t i = 0; i < manager->missions.size(); ++i) {
    SCOPED_TRACE(i);
    const Mission& m = manager->missions[i];
    ASSERT_FALSE(m.items.empty());
    // Items, icon slots and ticks are parallel lists: entry k of each belongs to the same item.
    // Equal lengths are asserted first because the loop below indexes them together.
    ASSERT_EQ(m.missionUIImageSlots.size(), m.items.size());
    ASSERT_EQ(m.tickObjects.size(), m.items.size());
    std::set<std::string> names;
    for (std::size_t k = 0; k < m.items.size(); ++k) {
      EXPECT_TRUE(m.items[k].objectSprite) << "no icon for " << m.items[k].objectName;
      EXPECT_TRUE(m.missionUIImageSlots[k]);
      EXPECT_TRUE(m.tickObjects[k]);
      // The insert reports false when the name is already in this mission's set. The set starts
      // empty for each mission, so a name shared between two missions does not count as a repeat.
      someNameTwice = someNameTwice || !names.insert(m.items[k].objectName).second;
      // Adds up over the whole game: a name listed twice in one mission and once in another needs
      // three objects in the house. More than that is fine.
      ++needed[m.items[k].objectName];
    }
    ASSERT_TRUE(m.dropZone);
    const auto* zone = m.dropZone->GetComponent<MissionDropZone>();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->missionManager.Get(), manager);
    EXPECT_TRUE(m.dummyDoor);
    EXPECT_TRUE(m.doorAnimator);
    // They have to be two objects, since at the start the first mission's dummyDoor is shown while
    // its doorAnimator is hidden.
    EXPECT_NE(m.dummyDoor.Get(), m.doorAnimator.Get());
  }
  EXPECT_TRUE(someNameTwice) << "no mission lists the same item name twice";
  for (const auto& [name, count] : needed) {
    SCOPED_TRACE(name);
    const auto picks = Picks(name);
    EXPECT_GE(static_cast<int>(picks.size()), count);
    for (const auto* o : picks) EXPECT_NE(o->GetComponent<engine::Collider>(), nullptr);
  }
}

TEST_F(Level, TheFirstMissionIsSetUpAtTheStart) {
  Load();
  const Mission& first = manager->missions[0];
  for (std::size_t k = 0; k < first.items.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(first.missionUIImageSlots[k]->sceneObject().ActiveInHierarchy());
    EXPECT_EQ(first.missionUIImageSlots[k]->sprite, first.items[k].objectSprite);
    EXPECT_FALSE(first.tickObjects[k]->ActiveInHierarchy());
  }
  // Covers later missions as well as the first: no drop zone shows before something is picked up,
  // and no opened door or button point shows early.
  for (const Mission& m : manager->missions) {
    EXPECT_FALSE(m.dropZone->ActiveInHierarchy());
    EXPECT_FALSE(m.doorAnimator->ActiveInHierarchy());
    for (const auto& point : m.buttonPoints) EXPECT_FALSE(point->ActiveInHierarchy());
  }
  EXPECT_TRUE(first.dummyDoor->ActiveInHierarchy());
  EXPECT_FALSE(Shown("Ghost"));
  EXPECT_FALSE(Shown("HUD/LoadingPanel"));
}

TEST_F(Level, TheRunningMissionsClosedDoorStopsThePlayerButNotTheMesh) {
  Load();
  // The corridor door of mission 0 stands at x = 16.
  EXPECT_LT(Walk({15.f, 0.f, 0.f}, {2.f, 0.f, 0.f}).x, 16.f);
  const auto& mesh = t.engine.navigation().Mesh();
  // The same doorway that stops the player is open on the mesh, so a path from x = 15 to x = 18
  // exists while the door is shut.
  EXPECT_TRUE(mesh.IsReachable({15.f, 0.f, 0.f}, {18.f, 0.f, 0.f}));

  DeliverMission(0);
  // The walk that was stopped before now has to pass the door's x of 16 by at least half a unit;
  // unhindered it ends at 17.
  EXPECT_GT(Walk({15.f, 0.f, 0.f}, {2.f, 0.f, 0.f}).x, 16.5f);
  // The next door now holds the way to the next area.
  EXPECT_LT(Walk({31.f, 0.f, 0.f}, {2.f, 0.f, 0.f}).x, 32.f);
}

// --- The monster of the game mode -----------------------------------------------------------

struct ModeCase {
  const char* name;
  std::optional<int> mode;
  // Index of the expected monster among the children of the Monster object.
  int child;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// Level already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LevelMode : public Level, public testing::WithParamInterface<ModeCase> {};

TEST_P(LevelMode, OneMonsterHauntsTheHouseOnTheMesh) {
  Load(GetParam().mode);
  const auto enemies = t.engine.FindObjectsOfType<ChasingEnemy>();
  ASSERT_EQ(enemies.size(), 1u);
  engine::SceneObject& monster = enemies[0]->sceneObject();
  EXPECT_EQ(&monster, Obj("Monster")->Child(static_cast<std::size_t>(GetParam().child)));
  ASSERT_NE(monster.GetComponent<engine::NavAgent>(), nullptr);
  const auto& mesh = t.engine.navigation().Mesh();
  // The search box is kept small on purpose: a wide one would find some point of the mesh even for
  // a monster standing well away from it.
  const auto onMesh = mesh.ClosestPoint(monster.Position(), {0.3f, 0.5f, 0.3f});
  ASSERT_TRUE(onMesh.has_value()) << "the monster stands off the mesh";
  EXPECT_TRUE(mesh.IsReachable(monster.Position(), player->Position()));
}

// With no mode stored the outcome must equal mode 0, hence the same child in the first two rows.
INSTANTIATE_TEST_SUITE_P(Level, LevelMode,
                         testing::Values(ModeCase{"NoModeStored", std::nullopt, 0}, ModeCase{"Mode0", 0, 0},
                                         ModeCase{"Mode1", 1, 1}, ModeCase{"Mode2", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level, EachModesMonsterHasItsOwnLookAndPace) {
  Load();
  std::set<std::pair<float, float>> paces;
  // A set of sets: two monsters with the same materials collapse into one entry, whatever order
  // the materials were met in. Three entries at the end therefore mean three different looks.
  std::set<std::set<std::string>> looks;
  // Goes through the children directly, because FindObjectsOfType gives just the one monster of
  // the current mode, as the test above shows.
  for (engine::SceneObject* child : Obj("Monster")->Children()) {
    const auto* enemy = child->GetComponent<ChasingEnemy>();
    ASSERT_NE(enemy, nullptr) << child->Name();
    EXPECT_LT(enemy->walkSpeed, enemy->runSpeed);
    paces.insert({enemy->walkSpeed, enemy->runSpeed});
    std::set<std::string> materials;
    // An explicit stack walks the whole subtree, so materials on nested parts count towards the
    // look as well.
    std::vector<engine::SceneObject*> stack{child};
    while (!stack.empty()) {
      engine::SceneObject* o = stack.back();
      stack.pop_back();
      for (const auto* r : o->GetComponents<engine::MeshRenderer>())
        if (r->material) materials.insert(r->material->name);
      for (auto* c : o->Children()) stack.push_back(c);
    }
    looks.insert(materials);
  }
  EXPECT_EQ(paces.size(), 3u);
  EXPECT_EQ(looks.size(), 3u);
}

// --- Hazards --------------------------------------------------------------------------------

TEST_F(Level, TheRatsRunOffWithTheScrapsAndLeaveTheMissionItems) {
  Load();
  std::map<std::string, std::size_t> before;
  // Counted before any time passes, to compare with what is left once the rats have gone. An item
  // used by several missions simply writes the same count again.
  for (const Mission& m : manager->missions)
    for (const MissionItem& item : m.items) before[item.objectName] = Picks(item.objectName).size();
  EXPECT_EQ(t.engine.FindObjectsOfType<Rat>().size(), 2u);
  for (const auto* rat : t.engine.FindObjectsOfType<Rat>()) EXPECT_TRUE(rat->homePoint);
  t.Steps(600);
  EXPECT_TRUE(t.engine.FindObjectsOfType<Rat>().empty()) << "a rat is still out after ten seconds";
  for (const auto& [name, count] : before) EXPECT_EQ(Picks(name).size(), count) << name << " was carried off";
}

TEST_F(Level, TheStudySwitchLetsARatOutOfItsHole) {
  Load();
  t.Steps(600);  // the first two rats are gone
  auto* sw = Obj("Study/RatSwitch/Switch")->GetComponent<DemoSwitchActivationScript>();
  ASSERT_NE(sw, nullptr);
  sw->Interact();  // what the interact input does with the switch in view
  // 36 frames are 0.6 seconds, so the new rat has been out for about six frames and must still be
  // close to its hole.
  t.Steps(36);     // the spawn comes half a second after the press
  const auto rats = t.engine.FindObjectsOfType<Rat>();
  // One rat exactly: this count relies on the first two having left during the 600 steps above.
  ASSERT_EQ(rats.size(), 1u);
  EXPECT_EQ(rats[0]->sceneObject().Name(), "Rat");
  EXPECT_EQ(rats[0]->homePoint.Get(), Obj("Study/RatHole"));
  EXPECT_LT(glm::distance(rats[0]->sceneObject().Position(), Obj("Study/RatHole")->Position()), 1.f);
}

TEST_F(Level, WalkingPastTheFirstDoorRevealsTheGhostAndTheSwitchHint) {
  Load();
  DeliverMission(0);
  // Finishing the mission does not reveal the ghost; stepping on the threshold does.
  EXPECT_FALSE(Shown("Ghost"));
  Stand(Obj("CorridorThreshold")->Position());
  t.Steps(2);
  // The threshold hides itself once it has been crossed.
  EXPECT_FALSE(Shown("CorridorThreshold"));
  EXPECT_TRUE(Shown("Study/RatSwitch/Hint"));
  ASSERT_TRUE(Shown("Ghost"));
  // Read after the ghost has appeared and before it strikes. The equal value at the end shows that
  // the strike costs no health, although the log reports an attack.
  const float health = player->GetComponent<PlayerHealth>()->health;
  t.Steps(60 * 8);  // it flies at the player, strikes once and is gone
  EXPECT_TRUE(t.log->Contains("Ghost attacks the player!"));
  EXPECT_TRUE(t.engine.FindObjectsOfType<Ghost>().empty());
  EXPECT_EQ(player->GetComponent<PlayerHealth>()->health, health);
}

// --- Play controls --------------------------------------------------------------------------

TEST_F(Level, PauseAndResumeButtons) {
  Load();
  Obj("HUD/PauseButton")->GetComponent<engine::Button>()->Click();
  // Checked straight after the click with no step between, so the button has to act at once.
  EXPECT_EQ(t.engine.time().timeScale(), 0.f);
  EXPECT_TRUE(Shown("HUD/PausePanel"));
  Obj("HUD/PausePanel/ResumeButton")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(t.engine.time().timeScale(), 1.f);
  EXPECT_FALSE(Shown("HUD/PausePanel"));
}

struct LeaveCase {
  const char* name;
  const char* button;
  const char* scene;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LevelLeave : public Level, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LevelLeave, ThePanelsButtonsLeaveThroughTheLoadingBar) {
  Load();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The fail panel's buttons need a dead player; the others need the game paused.
  if (std::string(GetParam().button).rfind("HUD/FailPanel", 0) == 0) {
    player->GetComponent<PlayerHealth>()->TakeDamage(100.f);
    ASSERT_TRUE(Shown("HUD/FailPanel"));
  } else {
    Obj("HUD/PauseButton")->GetComponent<engine::Button>()->Click();
  }
  // Taken after the house has loaded, so that the difference below counts just the load this
  // button causes.
  const int loads = t.engine.scenes().LoadCount();
  Obj(GetParam().button)->GetComponent<engine::Button>()->Click();
  // In the pause cases time stood still until this click, so the button has to set it running
  // again.
  EXPECT_EQ(t.engine.time().timeScale(), 1.f);
  EXPECT_TRUE(Shown("HUD/LoadingPanel"));
  // Two seconds in, the bar must be well on its way while the house is still loaded; this is the
  // last point where manager may be read. The 135 steps after it bring the total to 255, or 4.25
  // seconds, by which the new scene must be active.
  t.Steps(120);
  EXPECT_GT(manager->FillBar->fillAmount(), 0.4f);
  EXPECT_EQ(manager->percentageText->text.back(), '%');
  t.Steps(135);
  // The retry buttons lead from Gameplay to Gameplay, so the scene name alone would not show a
  // reload; the load count does.
  EXPECT_EQ(t.engine.scenes().LoadCount(), loads + 1);
  EXPECT_EQ(t.engine.scenes().ActiveSceneName(), GetParam().scene);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(Level, LevelLeave,
                         testing::Values(LeaveCase{"PauseRetry", "HUD/PausePanel/RetryButton", "Gameplay"},
                                         LeaveCase{"PauseHome", "HUD/PausePanel/HomeButton", "MainMenu"},
                                         LeaveCase{"FailRetry", "HUD/FailPanel/RetryButton", "Gameplay"},
                                         LeaveCase{"FailHome", "HUD/FailPanel/HomeButton", "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level, TheMessagePanelsHideThemselves) {
  Load();
  const std::size_t cheese = Picks("Cheese").size();
  Deliver("Cheese", false);  // rats like it; the house does not
  EXPECT_TRUE(Shown("HUD/RejectedPanel"));
  // The refused cheese is still in the house: a rejection neither uses it up nor moves the mission
  // on, as the delivery of mission 0 below also requires.
  EXPECT_EQ(Picks("Cheese").size(), cheese);
  t.Steps(60 * 3);
  EXPECT_FALSE(Shown("HUD/RejectedPanel"));
  DeliverMission(0);
  EXPECT_TRUE(Shown("HUD/AcceptedPanel"));
  EXPECT_TRUE(Shown("HUD/MissionCompletePanel"));
  t.Steps(60 * 4);
  EXPECT_FALSE(Shown("HUD/AcceptedPanel"));
  EXPECT_FALSE(Shown("HUD/MissionCompletePanel"));
}

// --- Ten quiet seconds ------------------------------------------------------------------------

class LevelQuiet : public Level, public testing::WithParamInterface<int> {};

TEST_P(LevelQuiet, TenSecondsOfPlayLogNoWarningOrError) {
  Load(GetParam());
  t.Steps(600);
  // The log is not cleared after Load, so messages from loading the house count as well.
  EXPECT_TRUE(Alarms(*t.log).empty()) << testing::PrintToString(Alarms(*t.log));
}

INSTANTIATE_TEST_SUITE_P(Level, LevelQuiet, testing::Values(0, 1, 2),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

// --- All the way out ------------------------------------------------------------------------

TEST_F(Level, ThePlayerCanEscapeTheHouseAndGoBackToTheMenu) {
  Load();
  DeliverMission(0);
  Stand(Obj("CorridorThreshold")->Position());
  t.Steps(2);
  Stand(kSafeSpot);
  DeliverMission(1);
  // Finishing mission 1 takes away its own door and leaves the next one closed.
  EXPECT_FALSE(Shown("Doors/DoorB"));
  EXPECT_TRUE(Shown("Doors/DoorC"));
  DeliverMission(2);
  EXPECT_TRUE(t.log->Contains("ALL MISSIONS COMPLETE"));
  EXPECT_FALSE(Shown("Doors/DoorC"));
  EXPECT_TRUE(Shown("Doors/DoorCOpen"));

  // The last mission's button points stay: the chain with its first button, the x-ray marker,
  // and the dolls, which appear one by one.
  ASSERT_TRUE(Shown("Antechamber/ButtonChain"));
  EXPECT_TRUE(Shown("Antechamber/ButtonChain/B1"));
  EXPECT_FALSE(Shown("Antechamber/ButtonChain/B2"));
  EXPECT_EQ(t.engine.prefs().GetInt("xray", 0), 1);
  // Counts afresh on each call and looks at each doll's own active flag.
  auto shownDolls = [&] {
    const auto& dolls = Obj("Antechamber/BabyDolls")->Children();
    return std::count_if(dolls.begin(), dolls.end(), [](auto* d) { return d->ActiveSelf(); });
  };
  const auto dollCount = static_cast<long>(Obj("Antechamber/BabyDolls")->ChildCount());
  // Some dolls but not all may show right after the last delivery; three seconds later the count
  // must be complete. This catches both dolls that appear at once and a sequence that stops
  // halfway.
  EXPECT_GE(shownDolls(), 1);
  EXPECT_LT(shownDolls(), dollCount);
  t.Steps(60 * 3);
  EXPECT_EQ(shownDolls(), dollCount);

  // The big door holds until the three buttons are touched in turn.
  const glm::vec3 beforeDoor{45.f, 0.f, 0.f};
  // With the way free this walk would end at x = 47.
  EXPECT_LT(Walk(beforeDoor, {2.f, 0.f, 0.f}).x, 46.f);
  for (const char* button : {"B1", "B2", "B3"}) {
    SCOPED_TRACE(button);
    const std::string path = std::string("Antechamber/ButtonChain/") + button;
    // The buttons are a chain: each has to be showing before its touch and hidden after it, so B2
    // can pass here only once B1 has been pressed.
    ASSERT_TRUE(Shown(path));
    const glm::vec3 b = Obj(path)->Position();
    // Only x is taken from the button. The player stands on the floor at z = 2.9 and faces +Z, the
    // default look of Stand.
    Touch({b.x, 0.f, 2.9f});
    EXPECT_FALSE(Shown(path));
  }
  auto* bigDoor = Obj("Antechamber/BigDoor")->GetComponent<engine::Animator>();
  EXPECT_EQ(bigDoor->CurrentState(), "open");
  // The animator is in its open state at once, but the door gets three seconds to clear the way
  // before the walk is tried again.
  t.Steps(60 * 3);
  EXPECT_GT(Walk(beforeDoor, {2.f, 0.f, 0.f}).x, 46.5f);

  // The escape switch in the vault.
  Stand({50.5f, 0.f, 0.f}, 90.f);
  Obj("EscapeSwitch/Switch")->GetComponent<DemoSwitchActivationScript>()->Interact();
  t.Steps(2);
  ASSERT_EQ(t.engine.scenes().ActiveSceneName(), "WinScene");
  // The x-ray marker, set to 1 when the last mission ended, must be back to 0 on leaving the
  // house.
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 0);

  // Cleared so that the final check covers just the step from the win scene to the menu, not the
  // long play before it.
  t.log->Clear();
  Obj("Canvas/MenuButton")->GetComponent<engine::Button>()->Click();
  t.Steps(2);
  EXPECT_EQ(t.engine.scenes().ActiveSceneName(), "MainMenu");
  EXPECT_TRUE(Alarms(*t.log).empty()) << testing::PrintToString(Alarms(*t.log));
}

}  // namespace
