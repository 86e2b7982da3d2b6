// Tests for the rat: which "pick" object it goes for, the pick-up distance at its threshold,
// carrying (on its back, turned about once), going home and vanishing with the loot,
// re-targeting when the target is taken away, rats that share a target, home points that are
// missing, moved or far off, pausing, and its scene registration.
#include "game/hazards/Rat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/MissionDropZone.h"
#include "game/gameplay/MissionManager.h"
#include "game/hazards/EnemyTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/UI.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

constexpr float kQuarter = 0.25f;  // binary-exact: positions land where the tests say

class RatTest : public ::testing::Test {
 protected:
  engine::SceneObject& AddPick(const std::string& name, glm::vec3 position, const std::string& tag = "pick") {
    auto& o = e.CreateObject(name);
    o.SetTag(tag);
    o.SetPosition(position);
    return o;
  }

  engine::SceneObject& AddHome(glm::vec3 position, const std::string& name = "Home") {
    auto& o = e.CreateObject(name);
    o.SetPosition(position);
    return o;
  }

  Rat& AddRat(glm::vec3 position, engine::SceneObject* home = nullptr, float moveSpeed = 3.f,
              const std::string& name = "Rat") {
    auto& o = e.CreateObject(name);
    o.SetPosition(position);
    auto* rat = o.AddComponent<Rat>();
    rat->moveSpeed = moveSpeed;
    rat->homePoint = home;
    return *rat;
  }

  // A mission manager with one mission of `items` (icon slots and ticks included) and its
  // drop zone: a trigger cube of `zoneSize` at `zoneAt`, hidden until something is picked up.
  struct MissionWithZone {
    MissionManager* manager;
    engine::SceneObject* zone;
  };
  MissionWithZone AddMission(const std::vector<std::string>& items, glm::vec3 zoneAt, float zoneSize) {
    auto* manager = e.CreateObject("Managers").AddComponent<MissionManager>();
    Mission mission;
    for (const std::string& name : items) {
      mission.items.push_back(MissionItem{name, nullptr});
      mission.missionUIImageSlots.emplace_back(e.CreateObject("Slot" + name).AddComponent<engine::Image>());
      mission.tickObjects.emplace_back(&e.CreateObject("Tick" + name));
    }
    auto& zone = e.CreateObject("DropZone");
    zone.SetPosition(zoneAt);
    auto* volume = zone.AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = glm::vec3(zoneSize);
    zone.AddComponent<MissionDropZone>()->missionManager = manager;
    mission.dropZone = &zone;
    manager->missions.push_back(std::move(mission));
    return {manager, &zone};
  }

  void Steps(int n) { t.Steps(n, kQuarter); }

  TestEngine t{RegisterEnemyTypes};
  engine::Engine& e = t.engine;
};

// --- Choosing a target ----------------------------------------------------------------------

struct Candidate {
  const char* name;
  glm::vec3 position;
  const char* tag = "pick";
  bool active = true;
};

struct ChoiceCase {
  const char* name;
  std::vector<Candidate> candidates;  // created in this order
  const char* expected;               // nullptr: no target
};

class RatTargetChoice : public RatTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RatTargetChoice, GoesForTheNearestActivePickObject) {
  for (const Candidate& c : GetParam().candidates) AddPick(c.name, c.position, c.tag).SetActive(c.active);
  Rat& rat = AddRat({0.f, 0.f, 0.f});

  Steps(1);

  if (GetParam().expected) {
    ASSERT_NE(rat.targetObject.Get(), nullptr);
    EXPECT_EQ(rat.targetObject->Name(), GetParam().expected);
  } else {
    EXPECT_EQ(rat.targetObject.Get(), nullptr);
  }
  EXPECT_EQ(rat.sceneObject().Position(), glm::vec3(0.f)) << "the frame that searches does not move";
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, RatTargetChoice,
    ::testing::Values(
        ChoiceCase{"nearest", {{"Far", {9.f, 0.f, 0.f}}, {"Near", {0.f, 0.f, -4.f}}, {"Mid", {6.f, 0.f, 0.f}}}, "Near"},
        ChoiceCase{"heightCounts", {{"Above", {0.f, 5.f, 1.f}}, {"Level", {4.f, 0.f, 0.f}}}, "Level"},
        ChoiceCase{"tieGoesToTheFirstFound", {{"First", {3.f, 0.f, 0.f}}, {"Second", {-3.f, 0.f, 0.f}}}, "First"},
        ChoiceCase{"otherTagsIgnored", {{"Crate", {1.f, 0.f, 0.f}, "Untagged"}, {"Key", {5.f, 0.f, 0.f}}}, "Key"},
        ChoiceCase{"hiddenIgnored", {{"Hidden", {1.f, 0.f, 0.f}, "pick", false}, {"Key", {5.f, 0.f, 0.f}}}, "Key"},
        ChoiceCase{"nothingToSteal", {{"Crate", {1.f, 0.f, 0.f}, "Untagged"}}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatTest, WaitsWhereItIsUntilSomethingToStealAppears) {
  Rat& rat = AddRat({0.f, 0.f, 0.f});
  Steps(8);
  EXPECT_EQ(rat.targetObject.Get(), nullptr);
  EXPECT_EQ(rat.sceneObject().Position(), glm::vec3(0.f));

  AddPick("Key", {0.f, 0.f, 6.f});
  Steps(1);
  EXPECT_EQ(rat.targetObject->Name(), "Key");
  Steps(1);
  EXPECT_FLOAT_EQ(rat.sceneObject().Position().z, 0.75f);
}

TEST_F(RatTest, AnObjectThePlayerHoldsIsFairGame) {
  auto& player = e.CreateObject("Player");
  player.SetTag("Player");
  player.SetPosition({0.f, 0.f, 4.f});
  auto& held = e.CreateObject("Key", &player);
  held.SetTag("pick");
  held.SetLocalPosition({0.3f, 1.2f, 0.5f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, nullptr, 10.f);

  Steps(3);  // search, then two strides of 2.5 m
  EXPECT_EQ(rat.targetObject.Get(), &held);
  EXPECT_TRUE(rat.carryingObject);
  EXPECT_EQ(held.Parent(), &rat.sceneObject());
}

// --- Going and picking up ---------------------------------------------------------------------

TEST_F(RatTest, WalksStraightAtItsTargetWithoutTurning) {
  AddPick("Key", {0.f, 4.f, 3.f});  // 5 m away, up in the air
  Rat& rat = AddRat({0.f, 0.f, 0.f});
  const glm::quat facing = rat.sceneObject().Rotation();
  Steps(1);  // search
  Steps(2);  // 2 × 0.75 m along (0, 0.8, 0.6)
  EXPECT_NEAR(glm::distance(rat.sceneObject().Position(), glm::vec3(0.f, 1.2f, 0.9f)), 0.f, 1e-5f);
  EXPECT_EQ(rat.sceneObject().Rotation(), facing);
  EXPECT_FALSE(rat.carryingObject);
}

TEST_F(RatTest, TakesItsTargetOnlyOnceStrictlyCloserThanThePickupDistance) {
  engine::SceneObject& key = AddPick("Key", {0.7f, 0.f, 0.f});  // exactly the default 0.7 m
  Rat& rat = AddRat({0.f, 0.f, 0.f}, nullptr, 0.f);
  Steps(4);
  EXPECT_EQ(rat.targetObject.Get(), &key);
  EXPECT_FALSE(rat.carryingObject) << "at exactly the pick-up distance";

  rat.moveSpeed = 0.004f;  // one frame closes 1 mm
  Steps(1);
  EXPECT_TRUE(rat.carryingObject);
}

TEST_F(RatTest, LandsExactlyOnATargetWithinOneStep) {
  engine::SceneObject& key = AddPick("Key", {0.f, 0.f, 0.5f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, nullptr, 3.f);
  rat.pickupDistance = 0.001f;  // only standing on it counts, which must then happen
  Steps(2);
  EXPECT_TRUE(rat.carryingObject);
  EXPECT_EQ(key.Parent(), &rat.sceneObject());
}

TEST_F(RatTest, CarriesItsLootOnItsBackInItsOwnAxesAndScale) {
  engine::SceneObject& key = AddPick("Key", {0.f, 0.f, 0.5f});
  key.SetLocalScale({0.5f, 0.5f, 0.5f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, nullptr, 0.f);
  engine::SceneObject& self = rat.sceneObject();
  self.SetLocalScale({2.f, 2.f, 2.f});
  self.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1.f, 0.f, 0.f)));  // tipped over

  Steps(2);
  ASSERT_TRUE(rat.carryingObject);
  EXPECT_EQ(key.Parent(), &self);
  EXPECT_EQ(key.LocalPosition(), glm::vec3(0.f, 0.5f, 0.f));
  // Half a unit up the rat's own vertical axis, which it scales by 2 and has turned onto +Z.
  EXPECT_NEAR(glm::distance(key.Position(), glm::vec3(0.f, 0.f, 1.f)), 0.f, 1e-5f);
  EXPECT_NEAR(key.LossyScale().x, 0.5f, 1e-5f) << "its size is kept when it is parented";
}

TEST_F(RatTest, TurnsAboutOnceInItsFirstFrameOfCarrying) {
  AddPick("Key", {0.f, 0.f, 1.f});
  engine::SceneObject& home = AddHome({0.f, 0.f, -20.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, &home);
  const glm::vec3 forward = rat.sceneObject().Forward();

  Steps(2);  // search, then walk onto the key and pick it up
  ASSERT_TRUE(rat.carryingObject);
  EXPECT_FALSE(rat.rotatedForReturn);
  EXPECT_NEAR(glm::dot(rat.sceneObject().Forward(), forward), 1.f, 1e-5f) << "not turned in the pick-up frame";

  Steps(1);
  EXPECT_TRUE(rat.rotatedForReturn);
  EXPECT_NEAR(glm::dot(rat.sceneObject().Forward(), forward), -1.f, 1e-5f);
  EXPECT_NEAR(rat.sceneObject().Up().y, 1.f, 1e-5f) << "about its vertical axis";

  Steps(5);
  EXPECT_NEAR(glm::dot(rat.sceneObject().Forward(), forward), -1.f, 1e-5f) << "only once";
}

// --- Home points ------------------------------------------------------------------------------

TEST_F(RatTest, CarriesTheLootHomeAndVanishesWithIt) {
  engine::SceneObject& key = AddPick("Key", {0.f, 0.f, 1.f});
  engine::SceneObject& home = AddHome({0.f, 0.f, -5.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, &home);
  const engine::Ref<engine::SceneObject> ratRef(&rat.sceneObject());
  const engine::Ref<engine::SceneObject> keyRef(&key);

  Steps(2);  // search, pick up at z = 0.75 (closer than 0.7 m to the key)
  ASSERT_TRUE(rat.carryingObject);
  // Home is 5.75 m away at 0.75 m a frame: 7 frames leave it 0.5 m out, the 8th lands on it.
  Steps(7);
  ASSERT_TRUE(ratRef);
  EXPECT_NEAR(glm::distance(rat.sceneObject().Position(), home.Position()), 0.5f, 1e-5f);
  EXPECT_TRUE(keyRef) << "exactly 0.5 m out is not home yet";
  Steps(1);
  EXPECT_FALSE(ratRef);
  EXPECT_FALSE(keyRef);
  EXPECT_TRUE(e.FindObjectsWithTag("pick").empty());
}

TEST_F(RatTest, WithoutAHomeItTurnsAboutAndSitsOnItsLoot) {
  engine::SceneObject& key = AddPick("Key", {0.f, 0.f, 1.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f});
  Steps(2);
  ASSERT_TRUE(rat.carryingObject);
  const glm::vec3 at = rat.sceneObject().Position();

  Steps(12);
  EXPECT_TRUE(rat.rotatedForReturn);
  EXPECT_EQ(rat.sceneObject().Position(), at);
  EXPECT_EQ(key.Parent(), &rat.sceneObject());
}

TEST_F(RatTest, FollowsAHomePointThatMoves) {
  AddPick("Key", {0.f, 0.f, 1.f});
  engine::SceneObject& home = AddHome({0.f, 0.f, -10.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, &home, 4.f);
  Steps(2);
  ASSERT_TRUE(rat.carryingObject);

  home.SetPosition({6.f, 0.f, 1.f});
  Steps(1);
  const glm::vec3 towards = glm::normalize(home.Position() - glm::vec3(0.f, 0.f, 1.f));
  EXPECT_NEAR(glm::distance(rat.sceneObject().Position(), glm::vec3(0.f, 0.f, 1.f) + towards), 0.f, 1e-5f);
}

TEST_F(RatTest, AHomePointRemovedOnTheWayLeavesTheRatHoldingItsLoot) {
  engine::SceneObject& key = AddPick("Key", {0.f, 0.f, 1.f});
  engine::SceneObject& home = AddHome({0.f, 0.f, -10.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, &home);
  Steps(3);
  ASSERT_TRUE(rat.carryingObject);

  e.Destroy(&home);
  Steps(1);
  const glm::vec3 at = rat.sceneObject().Position();
  Steps(6);
  EXPECT_EQ(rat.sceneObject().Position(), at);
  EXPECT_EQ(key.Parent(), &rat.sceneObject());
}

// --- Re-targeting and shared targets ----------------------------------------------------------

TEST_F(RatTest, PicksTheNextNearestTheFrameAfterItsTargetIsTakenAway) {
  engine::SceneObject& near = AddPick("Near", {0.f, 0.f, 6.f});
  AddPick("Next", {0.f, 0.f, -8.f});
  AddPick("Far", {0.f, 0.f, 20.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f});
  Steps(3);
  ASSERT_EQ(rat.targetObject.Get(), &near);
  const float z = rat.sceneObject().Position().z;
  ASSERT_FLOAT_EQ(z, 1.5f);

  e.Destroy(&near);  // delivered at a drop zone, say
  Steps(1);          // removed at the end of this frame: the rat went on towards it meanwhile
  EXPECT_FLOAT_EQ(rat.sceneObject().Position().z, 2.25f);
  Steps(1);  // the frame after: searches again, without moving
  ASSERT_NE(rat.targetObject.Get(), nullptr);
  EXPECT_EQ(rat.targetObject->Name(), "Next");
  EXPECT_FLOAT_EQ(rat.sceneObject().Position().z, 2.25f);
  Steps(1);
  EXPECT_FLOAT_EQ(rat.sceneObject().Position().z, 1.5f);
}

TEST_F(RatTest, DoesNotChooseAnObjectThatIsOnItsWayOut) {
  engine::SceneObject& doomed = AddPick("Doomed", {0.f, 0.f, 1.f});
  AddPick("Key", {0.f, 0.f, 5.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f});
  e.Destroy(&doomed);  // removed only at the end of the coming frame
  Steps(1);
  ASSERT_NE(rat.targetObject.Get(), nullptr);
  EXPECT_EQ(rat.targetObject->Name(), "Key");
}

// The drop zone takes the target in the trigger phase of the very frame the rat comes within
// reach of it: the rat must not pick up what is about to vanish (it would walk home with
// nothing and steal no more), but go for the next object.
TEST_F(RatTest, DoesNotPickUpATargetDeliveredInTheFrameItComesWithinReach) {
  const auto [manager, zone] = AddMission({"KeyA"}, {0.f, 0.f, 1.2f}, 1.f);

  engine::SceneObject& keyA = AddPick("KeyA", {0.f, 0.f, 1.2f});
  keyA.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
  engine::SceneObject& keyB = AddPick("KeyB", {0.f, 0.f, -4.f});
  const engine::Ref<engine::SceneObject> keyBRef(&keyB);
  engine::SceneObject& home = AddHome({0.f, 0.f, -6.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, &home);
  const engine::Ref<engine::SceneObject> ratRef(&rat.sceneObject());

  Steps(1);  // the manager hides the zone; the rat goes for KeyA, the nearer
  ASSERT_EQ(rat.targetObject.Get(), &keyA);
  zone->SetActive(true);  // as picking an object up would
  Steps(1);               // delivered, and the rat's stride ends 0.45 m from it
  ASSERT_EQ(manager->collectedCount, 1);
  EXPECT_FALSE(rat.carryingObject) << "took the object the drop zone had just taken";
  EXPECT_FLOAT_EQ(rat.sceneObject().Position().z, 0.75f);

  Steps(1);
  ASSERT_NE(rat.targetObject.Get(), nullptr);
  EXPECT_EQ(rat.targetObject->Name(), "KeyB");
  for (int frame = 0; frame < 40 && ratRef; ++frame) Steps(1);
  EXPECT_FALSE(ratRef) << "the rat got home";
  EXPECT_FALSE(keyBRef) << "with KeyB";
}

TEST_F(RatTest, ARatTakesLootFromAnotherRatsBackAndTheFirstHomeDestroysIt) {
  engine::SceneObject& key = AddPick("Key", {0.f, 0.f, 0.5f});
  engine::SceneObject& homeA = AddHome({0.f, 0.f, 50.f}, "HomeA");
  engine::SceneObject& homeB = AddHome({0.f, 0.f, -4.f}, "HomeB");
  Rat& a = AddRat({0.f, 0.f, 0.f}, &homeA, 1.f, "RatA");
  Rat& b = AddRat({0.f, 0.f, -1.5f}, &homeB, 4.f, "RatB");
  const engine::Ref<engine::SceneObject> keyRef(&key);
  const engine::Ref<engine::SceneObject> ratA(&a.sceneObject());
  const engine::Ref<engine::SceneObject> ratB(&b.sceneObject());

  Steps(1);  // both choose the key
  EXPECT_EQ(a.targetObject.Get(), &key);
  EXPECT_EQ(b.targetObject.Get(), &key);
  Steps(1);  // A is on it at once; B, faster, is still behind
  ASSERT_TRUE(a.carryingObject);
  EXPECT_FALSE(b.carryingObject);
  EXPECT_EQ(key.Parent(), &a.sceneObject());
  Steps(1);  // B reaches the key on A's back and takes it onto its own
  ASSERT_TRUE(b.carryingObject);
  EXPECT_EQ(key.Parent(), &b.sceneObject());
  EXPECT_EQ(a.targetObject.Get(), &key) << "A still counts it as its loot";

  Steps(4);  // B runs home first (4.5 m at 1 m a frame) and destroys the key and itself
  EXPECT_FALSE(ratB);
  EXPECT_FALSE(keyRef);
  ASSERT_TRUE(ratA);
  EXPECT_TRUE(a.carryingObject);
  EXPECT_EQ(a.targetObject.Get(), nullptr);

  a.sceneObject().SetPosition(homeA.Position());
  Steps(1);  // A gets home with nothing left to destroy but itself
  EXPECT_FALSE(ratA);
}

// The whole errand against the real mission system: the player delivers the rat's target at
// the drop zone, the rat turns to the other mission object and takes it home, and the
// mission can no longer be completed.
TEST_F(RatTest, ADeliveredTargetSendsTheRatForTheNextAndAStolenItemBlocksTheMission) {
  const auto [manager, zone] = AddMission({"KeyA", "KeyB"}, {10.f, 0.f, 0.f}, 2.f);

  engine::SceneObject& keyA = AddPick("KeyA", {0.f, 0.f, 2.f});
  keyA.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
  engine::SceneObject& keyB = AddPick("KeyB", {0.f, 0.f, -4.f});
  const engine::Ref<engine::SceneObject> keyBRef(&keyB);
  engine::SceneObject& home = AddHome({0.f, 0.f, -6.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f}, &home, 1.f);
  const engine::Ref<engine::SceneObject> ratRef(&rat.sceneObject());

  Steps(2);  // the manager sets the mission up; the rat goes for KeyA, the nearer
  ASSERT_EQ(rat.targetObject.Get(), &keyA);
  zone->SetActive(true);  // as picking an object up would
  keyA.SetPosition(zone->Position());
  Steps(1);  // delivered: accepted and destroyed
  ASSERT_EQ(manager->collectedCount, 1);
  Steps(1);
  ASSERT_NE(rat.targetObject.Get(), nullptr);
  EXPECT_EQ(rat.targetObject->Name(), "KeyB");

  for (int frame = 0; frame < 200 && ratRef; ++frame) Steps(1);
  EXPECT_FALSE(ratRef) << "the rat got home";
  EXPECT_FALSE(keyBRef) << "and took KeyB with it";
  EXPECT_EQ(manager->currentMissionIndex, 0);
  EXPECT_EQ(manager->collectedCount, 1);
  EXPECT_EQ(e.Find("KeyB"), nullptr);
}

TEST_F(RatTest, StandsStillWhilePaused) {
  AddPick("Key", {0.f, 0.f, 6.f});
  Rat& rat = AddRat({0.f, 0.f, 0.f});
  Steps(2);
  const glm::vec3 at = rat.sceneObject().Position();
  e.time().SetTimeScale(0.f);
  Steps(10);
  EXPECT_EQ(rat.sceneObject().Position(), at);
  e.time().SetTimeScale(1.f);
  Steps(1);
  EXPECT_FLOAT_EQ(rat.sceneObject().Position().z, at.z + 0.75f);
}

// --- Scene registration -----------------------------------------------------------------------

class RatSceneTest : public ::testing::Test {
 protected:
  bool Stage(const std::string& text, std::string& error) {
    const bool ok = scene.Stage(text);
    error = scene.error;
    return ok;
  }
  std::vector<std::string> Problems() const { return scene.Problems(); }
  TestEngine t{RegisterEnemyTypes};
  testing_support::SceneFixture scene{t.engine, "scenes/T.json"};
  engine::StagedScene& staged = scene.staged;
};

TEST_F(RatSceneTest, FieldsAndTheHomeLinkLoadWithTheirDefaults) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"objects": [
      {"name": "Nest"},
      {"name": "Rat", "components": [{"type": "Rat", "moveSpeed": 2.5, "homePoint": {"ref": "Nest"}}]},
      {"name": "Plain", "components": [{"type": "Rat"}]}]})",
                    error))
      << error;
  ASSERT_EQ(staged.objects.size(), 3u);
  auto* set = staged.objects[1]->GetComponent<Rat>();
  ASSERT_NE(set, nullptr);
  EXPECT_FLOAT_EQ(set->moveSpeed, 2.5f);
  EXPECT_FLOAT_EQ(set->pickupDistance, 0.7f);
  EXPECT_EQ(set->homePoint.Get(), staged.objects[0].get());
  auto* plain = staged.objects[2]->GetComponent<Rat>();
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->moveSpeed, 3.f);
  EXPECT_EQ(plain->homePoint.Get(), nullptr);
  EXPECT_EQ(plain->targetObject.Get(), nullptr);
  EXPECT_FALSE(plain->carryingObject);
  EXPECT_FALSE(plain->rotatedForReturn);
  EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(RatSceneTest, ACopiedRatKeepsItsSettingsAndTakesAHomeAfterwards) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"prefabs": [{"name": "Rat", "components": [{"type": "Rat", "pickupDistance": 0.4}]}],
                        "objects": [{"name": "Spawn", "position": [3, 0, 0]}]})",
                    error))
      << error;
  t.engine.AttachStaged(std::move(staged));
  engine::SceneObject* prefab = t.engine.FindTemplate("Rat");
  engine::SceneObject* spawn = t.engine.Find("Spawn");
  ASSERT_NE(prefab, nullptr);
  ASSERT_NE(spawn, nullptr);
  engine::SceneObject* copy = t.engine.Instantiate(*prefab, spawn->Position(), spawn->Rotation());
  ASSERT_NE(copy, nullptr);
  auto* rat = copy->GetComponent<Rat>();
  ASSERT_NE(rat, nullptr);
  EXPECT_FLOAT_EQ(rat->pickupDistance, 0.4f);
  rat->homePoint = spawn;  // as the spawning switch does
  EXPECT_EQ(rat->homePoint.Get(), spawn);
}

TEST_F(RatSceneTest, CheckReportsAHomeThatMovesWithTheRatAndNegativeSettings) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"objects": [
      {"name": "Self", "components": [{"type": "Rat", "homePoint": {"ref": "Self"}}]},
      {"name": "Carrier", "components": [{"type": "Rat", "homePoint": {"ref": "Carrier/Back"}}],
       "children": [{"name": "Back"}]},
      {"name": "Backwards", "components": [{"type": "Rat", "moveSpeed": -3}]}]})",
                    error))
      << error;
  const std::vector<std::string> expected = {
      "T.json: Self: Rat: homePoint 'Self' moves with the rat itself",
      "T.json: Carrier: Rat: homePoint 'Carrier/Back' moves with the rat itself",
      "T.json: Backwards: Rat: moveSpeed must not be negative, found -3",
  };
  EXPECT_EQ(Problems(), expected);
}

}  // namespace
