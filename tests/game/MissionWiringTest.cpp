// A small level loaded from a scene file through the engine's scene loader, with the game's
// components wired by links in the file: a mission manager with two missions, their drop
// zones, a walk-in trigger, a three-button chain in front of an animated door, timed panels
// and the x-ray marker. The test plays it the way the player would: objects carried into the
// zones, the body walking in, the hands pressing the buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/gameplay/MissionManager.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

constexpr const char* kPressed = "Button pressed! Moving to next step. ++";
const glm::vec3 kAway{0.f, -50.f, -20.f};

engine::EngineConfig WiringConfig() {
  auto cfg = testing_support::TestConfig(RegisterGameTypes);
  cfg.assetsDir = HV_TEST_DATA_DIR;
  return cfg;
}

class MissionWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    t.engine.scenes().LoadScene("MissionWiring");
    t.Steps(1);  // the scene change, then the first frame: the manager sets up mission 0
    ASSERT_EQ(t.engine.scenes().ActiveSceneName(), "MissionWiring") << "the scene did not load";
    manager = MissionManager::instance.Get();
    ASSERT_NE(manager, nullptr);
  }

  engine::SceneObject* Obj(const std::string& path) const {
    for (engine::SceneObject* root : t.engine.RootObjects()) {
      if (root->Name() == path) return root;
      const auto slash = path.find('/');
      if (slash != std::string::npos && root->Name() == path.substr(0, slash))
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    ADD_FAILURE() << "no object " << path;
    return nullptr;
  }
  std::vector<engine::SceneObject*> Items(const std::string& name) const {
    std::vector<engine::SceneObject*> out;
    for (auto* c : Obj("Items")->Children())
      if (c->Name() == name) out.push_back(c);
    return out;
  }
  bool Shown(const std::string& path) const { return Obj(path)->ActiveInHierarchy(); }

  /// What the kit's pick-up does when an object is carried: the zone shows, the object drops in.
  void Deliver(engine::SceneObject* item, const std::string& zone) {
    Obj(zone)->SetActive(true);
    engine::Ref<engine::SceneObject> ref = item;
    item->SetPosition(Obj(zone)->Position());
    t.Steps(1);
    if (ref) item->SetPosition(kAway);
    t.Steps(1);
  }
  void Visit(const std::string& mover, const std::string& target) {
    Obj(mover)->SetPosition(Obj(target)->Position());
    t.Steps(1);
    Obj(mover)->SetPosition(kAway);
    t.Steps(1);
  }

  TestEngine t{{}, WiringConfig(), true};
  MissionManager* manager = nullptr;
};

TEST_F(MissionWiring, TheSceneFilePassesTheSceneCheck) {
  testing_support::SceneFixture scene(t.engine);
  ASSERT_TRUE(scene.StageFile(std::filesystem::path(HV_TEST_DATA_DIR) / "scenes/MissionWiring.json")) << scene.error;
  EXPECT_TRUE(scene.Problems().empty()) << testing::PrintToString(scene.Problems());
}

TEST_F(MissionWiring, FirstMissionIsSetUpFromTheFile) {
  EXPECT_EQ(manager->currentMissionIndex, 0);
  ASSERT_EQ(manager->missions.size(), 2u);
  EXPECT_TRUE(Shown("HUD/Slot0"));
  EXPECT_FALSE(Shown("HUD/Slot1"));
  auto* slot = Obj("HUD/Slot0")->GetComponent<engine::Image>();
  ASSERT_TRUE(slot->sprite);
  EXPECT_EQ(slot->sprite->name, "keyIcon");
  EXPECT_FALSE(Shown("HUD/Tick0"));
  EXPECT_TRUE(Shown("Level/ClosedDoor0"));
  EXPECT_FALSE(Shown("Level/OpenDoor0"));
  EXPECT_FALSE(Shown("Level/DropZone0"));
  EXPECT_FALSE(Shown("Level/DropZone1"));
  EXPECT_FALSE(Shown("Level/BigDoorPanel"));
  EXPECT_TRUE(Shown("Level/RevealTrigger"));
  EXPECT_FALSE(t.engine.prefs().HasKey("xray"));
}

TEST_F(MissionWiring, WrongObjectIsRejectedAndStays) {
  auto* source = Obj("Missions")->GetComponent<engine::AudioSource>();
  Deliver(Items("Rock")[0], "Level/DropZone0");
  EXPECT_EQ(Items("Rock").size(), 1u);
  EXPECT_TRUE(Shown("HUD/RejectedPanel"));
  EXPECT_FALSE(Shown("HUD/AcceptedPanel"));
  EXPECT_EQ(source->OneShotCount(), 1u);
  EXPECT_FALSE(Shown("Level/DropZone0"));  // hidden after every delivery
  EXPECT_EQ(manager->collectedCount, 0);
  t.Steps(90);  // the panel's timed switch-off
  EXPECT_FALSE(Shown("HUD/RejectedPanel"));
}

TEST_F(MissionWiring, PlayingTheLevelThroughOpensEveryDoor) {
  // Mission 0: the key.
  Deliver(Items("Key")[0], "Level/DropZone0");
  EXPECT_TRUE(Items("Key").empty());  // accepted objects are destroyed
  EXPECT_TRUE(Shown("HUD/AcceptedPanel"));
  EXPECT_TRUE(Shown("HUD/MissionCompletePanel"));
  EXPECT_EQ(manager->currentMissionIndex, 1);
  EXPECT_FALSE(Shown("Level/ClosedDoor0"));
  EXPECT_TRUE(Shown("Level/ClosedDoor1"));
  EXPECT_TRUE(Shown("HUD/Slot1"));
  EXPECT_EQ(Obj("HUD/Slot1")->GetComponent<engine::Image>()->sprite->name, "fuseIcon");
  EXPECT_FALSE(Shown("HUD/Tick0"));
  EXPECT_FALSE(Shown("Level/BigDoorPanel"));
  t.Steps(90);
  EXPECT_FALSE(Shown("HUD/AcceptedPanel"));
  EXPECT_FALSE(Shown("HUD/MissionCompletePanel"));

  // Walking in reveals mission 1's button point: the chain's panel, with its first button.
  auto* chain = Obj("Level/BigDoorPanel")->GetComponent<ButtonSequenceManager>();
  Visit("Player", "Level/RevealTrigger");
  EXPECT_FALSE(Shown("Level/RevealTrigger"));
  EXPECT_TRUE(Shown("Level/BigDoorPanel"));
  EXPECT_TRUE(Shown("Level/BigDoorPanel/B1"));
  EXPECT_FALSE(Shown("Level/BigDoorPanel/B2"));
  EXPECT_FALSE(Shown("Level/BigDoorPanel/B3"));
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 1);  // the marker came with the panel

  // The hands press the chain out of order first, then in turn.
  Visit("Hands", "Level/BigDoorPanel/B3");
  EXPECT_EQ(chain->currentStep, 0);
  Visit("Hands", "Level/BigDoorPanel/B1");
  Visit("Hands", "Level/BigDoorPanel/B1");  // now hidden
  EXPECT_EQ(chain->currentStep, 1);
  Visit("Hands", "Level/BigDoorPanel/B2");
  Visit("Hands", "Level/BigDoorPanel/B3");
  EXPECT_EQ(t.log->Count(kPressed), 3);
  auto* door = Obj("Level/BigDoor")->GetComponent<engine::Animator>();
  EXPECT_TRUE(door->GetBool("bigdoor"));
  EXPECT_EQ(door->CurrentState(), "open");
  EXPECT_EQ(Obj("Level/BigDoor")->GetComponent<engine::AudioSource>()->OneShotCount(), 1u);
  EXPECT_EQ(Obj("Level/BigDoorPanel")->GetComponent<engine::AudioSource>()->OneShotCount(), 3u);
  t.Steps(70);
  EXPECT_NEAR(Obj("Level/BigDoor")->Position().y, 3.f, 1e-3f);  // risen into its open pose

  // Mission 1, the last: the same name twice needs two deliveries.
  auto fuses = Items("Fuse");
  ASSERT_EQ(fuses.size(), 2u);
  Deliver(fuses[0], "Level/DropZone1");
  EXPECT_TRUE(Shown("HUD/Tick0"));
  EXPECT_FALSE(Shown("HUD/Tick1"));
  EXPECT_FALSE(t.log->Contains("ALL MISSIONS COMPLETE"));
  Deliver(fuses[1], "Level/DropZone1");
  EXPECT_TRUE(Shown("HUD/Tick1"));
  EXPECT_TRUE(t.log->Contains("ALL MISSIONS COMPLETE"));
  EXPECT_EQ(manager->currentMissionIndex, 2);
  EXPECT_EQ(manager->CurrentMission(), nullptr);
  EXPECT_TRUE(Shown("Level/OpenDoor1"));
  EXPECT_FALSE(Shown("Level/ClosedDoor1"));
  EXPECT_TRUE(Shown("Level/BigDoorPanel"));  // the last mission's points stay shown
  EXPECT_EQ(chain->currentStep, 3);          // shown again while shown: no reset
}

TEST_F(MissionWiring, WalkingInDuringAMissionWithoutPointsUsesTheTriggerUp) {
  Visit("Player", "Level/RevealTrigger");
  EXPECT_FALSE(Shown("Level/RevealTrigger"));
  EXPECT_FALSE(Shown("Level/BigDoorPanel"));  // mission 0 lists no button points
}

TEST_F(MissionWiring, ReloadingTheLevelStartsOverAndClearsTheXrayFlag) {
  Deliver(Items("Key")[0], "Level/DropZone0");
  Visit("Player", "Level/RevealTrigger");
  ASSERT_EQ(t.engine.prefs().GetInt("xray", -1), 1);

  t.engine.scenes().LoadScene("MissionWiring");
  t.Steps(1);
  EXPECT_EQ(t.engine.prefs().GetInt("xray", -1), 0);  // the old manager's disable on the way out
  manager = MissionManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->currentMissionIndex, 0);
  EXPECT_EQ(Items("Key").size(), 1u);
  EXPECT_TRUE(Shown("Level/RevealTrigger"));
  EXPECT_FALSE(Shown("Level/BigDoorPanel"));
}

}  // namespace
