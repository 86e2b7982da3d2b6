// The pick-up: takes the "pick" object in view within reach, carries it in front of the
// camera, drops it onto what is below, calls its "on pick" bindings, and lets go of an object
// that was taken away, destroyed or hidden while carried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/KitRig.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "platform/fpkit/ItemLabel.h"

using kit_testing::BuildPlayer;
using kit_testing::kEyeHeight;
using kit_testing::KitEngine;
using kit_testing::PlayerParts;
using kit_testing::RigOptions;
using kit_testing::Wall;

namespace {

// Stands a player on a floor with a key at eye height 1.2 m ahead, and drives the pick-up through
// presses of one input that both takes and drops. Results are read from Carried(), from the
// object's parent, which is the camera while it is carried, and from its position. The later tests
// change the carried object from outside, then check that the pick-up lets go of it.
struct Counter : engine::Component {
  int picks = 0;
  void Count() { ++picks; }
};

void RegisterCounter(engine::TypeRegistry& r) { r.Component<Counter>("Counter").Op("Count", &Counter::Count); }

// Allows 1 mm on each axis, since positions that pass through the camera's rotation and parent
// transforms carry rounding errors.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class PickUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Centred at y = -0.1 and 0.2 m thick, so its top is at y = 0, level with the player's feet.
    Wall(t.engine, "Floor", {0.f, -0.1f, 0.f}, {40.f, 0.2f, 40.f});
    p = BuildPlayer(t.engine, RigOptions{{0.f, 0.f, 0.f}, true, false});
    key = &Item("Key", {0.f, kEyeHeight, 1.2f}, "pick");
  }

  engine::SceneObject& Item(const std::string& name, glm::vec3 position, const std::string& tag,
                            engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = t.engine.CreateObject(name, parent);
    o.SetTag(tag);
    // Set after the parent is given, and read back by the tests through Position() as a place in
    // the world.
    o.SetPosition(position);
    o.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
    return o;
  }

  // The same press takes or drops, depending on whether something is carried when the step runs.
  void PressPick() {
    t.input->pressPick = true;
    t.Steps(1);
  }

  KitEngine t{RegisterCounter};
  PlayerParts p;
  // The engine holds the object; tests that destroy it do not use this pointer again.
  engine::SceneObject* key = nullptr;
};

TEST_F(PickUp, ShowsThePromptForAPickableObjectInView) {
  t.Steps(1);
  EXPECT_EQ(p.pickUp->objectInView.Get(), key);
  EXPECT_EQ(p.pickUp->prompt, "Pick up");
  // The controller's HUD label falls back to the pick-up's prompt.
  auto& canvas = t.engine.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto* label = t.engine.CreateObject("Prompt", &canvas).AddComponent<engine::Text>();
  p.controller->promptLabel = label;
  t.Steps(1);
  EXPECT_EQ(label->text, "Pick up");
}

TEST_F(PickUp, ThePromptNamesALabelledItem) {
  key->AddComponent<engine::ItemLabel>()->label = "the rusty key";
  p.pickUp->pickPrompt = "Take";
  t.Steps(1);
  EXPECT_EQ(p.pickUp->prompt, "Take the rusty key");
  // The label is read again on each step, so clearing it changes the prompt while the key stays in
  // view.
  key->GetComponent<engine::ItemLabel>()->label.clear();
  t.Steps(1);
  EXPECT_EQ(p.pickUp->prompt, "Take") << "an empty label leaves the plain prompt";
}

TEST_F(PickUp, PicksUpAndCarriesInFrontOfTheCamera) {
  // No step runs before this press, so the key has to be found and taken within a single step.
  PressPick();
  ASSERT_EQ(p.pickUp->Carried(), key);
  EXPECT_EQ(key->Parent(), p.camera);
  // The key hangs 0.25 m below the eyes and 0.9 m ahead: 1.6 - 0.25 = 1.35 high.
  ExpectNear(key->Position(), glm::vec3(0.f, kEyeHeight - 0.25f, 0.9f));
  EXPECT_EQ(p.pickUp->prompt, "");
  EXPECT_EQ(p.pickUp->objectInView.Get(), nullptr);
  // It goes where the player goes and looks.
  t.input->held.move = {0.f, 1.f};
  // Thirty steps carry the player 1 m forward, which takes the key from z 0.9 to 1.9.
  t.Steps(30);
  t.input->held.move = {0.f, 0.f};
  ExpectNear(key->Position(), glm::vec3(0.f, kEyeHeight - 0.25f, 1.9f));
  p.controller->SetLook(90.f, 0.f);
  // No step runs after the turn: the key is a child of the camera and moves with it at once. The
  // 0.9 m ahead now points along +X, from the player at z = 1.
  ExpectNear(key->Position(), glm::vec3(0.9f, kEyeHeight - 0.25f, 1.f));
}

TEST_F(PickUp, DropsOntoTheFloorBelow) {
  PressPick();
  p.controller->SetLook(90.f, 0.f);
  PressPick();
  EXPECT_EQ(p.pickUp->Carried(), nullptr);
  EXPECT_EQ(key->Parent(), nullptr);
  ExpectNear(key->Position(), glm::vec3(0.9f, 0.1f, 0.f));  // a 0.2 m box resting on y = 0
}

TEST_F(PickUp, DropsOntoATableAndBackUnderItsOldParent) {
  auto& shelf = t.engine.CreateObject("Shelf");
  // The book lies behind the player, so turning by 180 puts it in view in place of the key.
  auto& book = Item("Book", {0.f, kEyeHeight, -1.2f}, "pick", &shelf);
  Wall(t.engine, "Table", {0.f, 0.4f, 1.f}, {1.f, 0.8f, 1.f});
  p.controller->SetLook(180.f, 0.f);
  PressPick();
  ASSERT_EQ(p.pickUp->Carried(), &book);
  p.controller->SetLook(0.f, 0.f);
  PressPick();
  EXPECT_EQ(book.Parent(), &shelf);
  // The table top is at 0.4 + 0.4 = 0.8, and half of the 0.2 m book on top gives 0.9. Only the
  // height changes in the drop; x and z stay where the book was held.
  ExpectNear(book.Position(), glm::vec3(0.f, 0.9f, 0.9f));
}

TEST_F(PickUp, DropWithNothingBelowLeavesItWhereItHangs) {
  t.engine.Destroy(t.engine.Find("Floor"));
  t.Steps(1);
  PressPick();
  PressPick();
  // With no surface to rest on, the object keeps the position at which it was carried.
  ExpectNear(key->Position(), glm::vec3(0.f, kEyeHeight - 0.25f, 0.9f));
}

struct RefusalCase {
  const char* name;
  std::string tag;
  glm::vec3 position;
};

class PickUpRefusal : public PickUp, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PickUpRefusal, LeavesTheObjectAlone) {
  // The key occupies the very spot that some cases use and would be picked up instead of the thing
  // under test.
  t.engine.Destroy(key);
  t.Steps(1);
  auto& thing = Item("Thing", GetParam().position, GetParam().tag);
  PressPick();
  EXPECT_EQ(p.pickUp->Carried(), nullptr);
  EXPECT_EQ(thing.Parent(), nullptr);
  EXPECT_EQ(p.pickUp->prompt, "");
}

// "Player" is a tag in real use, which shows that having some tag is not enough. At z = 2.5 the
// near face is 2.4 m away, and at x = 1 the box spans 0.9 to 1.1, clear of the line of sight.
INSTANTIATE_TEST_SUITE_P(Objects, PickUpRefusal,
                         ::testing::Values(RefusalCase{"Untagged", "Untagged", {0.f, kEyeHeight, 1.2f}},
                                           RefusalCase{"TaggedOtherwise", "Player", {0.f, kEyeHeight, 1.2f}},
                                           RefusalCase{"BeyondReach", "pick", {0.f, kEyeHeight, 2.5f}},
                                           RefusalCase{"OutOfView", "pick", {1.f, kEyeHeight, 1.2f}}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PickUp, PickCallsTheOnPickBindingsOncePerPickUp) {
  auto& helpers = t.engine.CreateObject("Helpers");
  auto* counter = helpers.AddComponent<Counter>();
  engine::Binding b;
  b.target = &helpers;
  b.component = "Counter";
  b.op = "Count";
  p.pickUp->onPick = {b};
  // The key is in view during these steps, so looking at it alone must not call the binding.
  t.Steps(3);
  EXPECT_EQ(counter->picks, 0);
  PressPick();
  EXPECT_EQ(counter->picks, 1);
  PressPick();  // the drop calls nothing
  EXPECT_EQ(counter->picks, 1);
}

TEST_F(PickUp, PickWhileCarryingDropsEvenWithAnotherObjectInView) {
  PressPick();
  // Takes the place the key has left, so it is in view when the next press comes. That press only
  // drops; it does not swap one object for the other.
  auto& second = Item("Second", {0.f, kEyeHeight, 1.2f}, "pick");
  PressPick();
  EXPECT_EQ(p.pickUp->Carried(), nullptr);
  EXPECT_EQ(second.Parent(), nullptr);
  EXPECT_EQ(key->Parent(), nullptr);
}

TEST_F(PickUp, LetsGoOfAnObjectTakenAway) {
  PressPick();
  auto& thief = t.engine.CreateObject("Thief");
  thief.SetPosition({3.f, 0.f, 3.f});
  key->SetParent(&thief, true);  // what a rat does when it takes its loot
  // Gives the pick-up a step to notice that the key is no longer under the camera. Letting go must
  // then leave the new parent in place.
  t.Steps(1);
  EXPECT_EQ(p.pickUp->Carried(), nullptr);
  PressPick();  // nothing is carried any more: the press drops nothing
  EXPECT_EQ(key->Parent(), &thief);
}

TEST_F(PickUp, LetsGoOfAnObjectDestroyedWhileCarried) {
  PressPick();
  t.engine.Destroy(key);  // delivered to a drop zone while carried
  t.Steps(2);
  EXPECT_EQ(p.pickUp->Carried(), nullptr);
  // Picking up another object shows that the destroyed one does not leave the pick-up stuck in its
  // carrying state.
  auto& next = Item("Next", {0.f, kEyeHeight, 1.2f}, "pick");
  PressPick();
  EXPECT_EQ(p.pickUp->Carried(), &next);
}

TEST_F(PickUp, HiddenObjectIsPutDown) {
  PressPick();
  key->SetActive(false);
  t.Steps(1);
  EXPECT_EQ(p.pickUp->Carried(), nullptr);
  // Unlike a stolen object, the hidden key was still under the camera, so the pick-up has to
  // detach it itself.
  EXPECT_EQ(key->Parent(), nullptr);
}

TEST_F(PickUp, DisablingThePickUpPutsTheObjectDown) {
  PressPick();
  p.pickUp->SetEnabled(false);
  // Checked without a step, so the object must be put down as part of disabling.
  EXPECT_EQ(p.pickUp->Carried(), nullptr);
  EXPECT_EQ(key->Parent(), nullptr);
}

TEST_F(PickUp, CarriedObjectDoesNotBlockTheView) {
  // Has to be set before the press. It holds the key at eye height 0.9 m ahead, squarely in front
  // of the lever's near face at 1.5 m, so the prompt appears only if the view passes over what is
  // carried.
  p.pickUp->holdOffset = {0.f, 0.f, 0.9f};  // right on the line of sight
  PressPick();
  auto& lever = t.engine.CreateObject("Lever");
  lever.SetPosition({0.f, kEyeHeight, 1.6f});
  lever.AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
  lever.AddComponent<engine::Interactable>()->promptText = "Pull";
  t.Steps(1);
  EXPECT_EQ(p.controller->prompt, "Pull");
}

}  // namespace
