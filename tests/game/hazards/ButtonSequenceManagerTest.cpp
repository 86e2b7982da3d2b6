// The three-button chain driven by real touches: a "Hands" collider moved into the buttons'
// trigger volumes frame by frame. In order, out of order, a fourth touch, the reset on
// enable, and chains missing their sounds or their door.
#include "game/hazards/ButtonSequenceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hazards/ButtonTrigger.h"
#include "game/hazards/HazardScene.h"
#include "game/hazards/HazardTypes.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

using hazard_test::Visit;
using testing_support::TestEngine;

namespace {

constexpr const char* kPressed = "Button pressed! Moving to next step. ++";

// A sensor box 0.4 wide at height 1 whose trigger reports to the chain. Callers space `x` by 2, so
// B1 spans -0.2 to 0.2 and B2 1.8 to 2.2, and the hands, of radius 0.1, cannot touch two at once.
std::string Button(const std::string& name, float x) {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.4, 0.4, 0.4]},
            {"type": "ButtonTrigger", "manager": {"ref": "Chain"}}]})";
}

// `chainExtra` completes the chain's component (links, sounds); `sensors` lists extra objects.
std::string ChainScene(const std::string& chainExtra) {
  // `chainExtra` lands directly after the "button3" entry, so it must be empty or begin with a
  // comma. "Stuck" is none of the chain's three buttons, yet its trigger reports to the same
  // chain. Hands and body wait at y = -50, clear of the buttons at y = 1.
  return R"({"assets": {"clips": {"click": {"length": 0.2}, "creak": {"length": 1.5}}},
    "objects": [
      {"name": "Chain", "components": [
        {"type": "ButtonSequenceManager", "button1": {"ref": "Buttons/B1"}, "button2": {"ref": "Buttons/B2"},
         "button3": {"ref": "Buttons/B3"})" +
         chainExtra + R"(},
        {"type": "AudioSource"}]},
      {"name": "Buttons", "children": [)" +
         Button("B1", 0) + "," + Button("B2", 2) + "," + Button("B3", 4) + "," + Button("Stuck", 6) + R"(]},
      {"name": "BigDoor", "components": [
        {"type": "Animator", "states": [{"name": "closed"}, {"name": "open"}],
         "transitions": [{"parameter": "bigdoor", "value": true, "state": "open"}], "defaultState": "closed"},
        {"type": "AudioSource"}]},
      {"name": "Hands", "tag": "Hands", "position": [0, -50, 0], "components": [{"type": "SphereCollider", "radius": 0.1}]},
      {"name": "Body", "tag": "Player", "position": [0, -50, 0], "components": [{"type": "SphereCollider", "radius": 0.1}]}
    ]})";
}

constexpr const char* kFullChain = R"(, "doorAnimator": {"ref": "BigDoor"},
    "triggerAudioSource": {"ref": "Chain"}, "triggerSound": "click",
    "doorAudioSource": {"ref": "BigDoor"}, "doorOpenSound": "creak")";

class ButtonChain : public ::testing::Test {
 protected:
  // Must run first in a test, since the pointers below are null until then. Passing a shorter
  // `chainExtra` leaves links out while the sources and the door still exist in the scene, so
  // their silence can be checked.
  void Build(const std::string& chainExtra = kFullChain) {
    testing_support::AttachScene(t.engine, ChainScene(chainExtra));
    chain = t.engine.Find("Chain")->GetComponent<ButtonSequenceManager>();
    b1 = t.engine.Find("Buttons/B1");
    // Taken from the chain's own links, so it does not matter whether `Find` returns hidden
    // objects.
    b2 = chain->button2.Get();
    b3 = chain->button3.Get();
    stuck = t.engine.Find("Buttons/Stuck");
    hands = t.engine.Find("Hands");
    body = t.engine.Find("Body");
    door = t.engine.Find("BigDoor")->GetComponent<engine::Animator>();
    touchSource = t.engine.Find("Chain")->GetComponent<engine::AudioSource>();
    doorSource = t.engine.Find("BigDoor")->GetComponent<engine::AudioSource>();
    t.Steps(1);
  }
  void Touch(engine::SceneObject* button) { Visit(t, *hands, *button); }
  [[nodiscard]] std::vector<bool> Shown() const {
    return {b1->ActiveSelf(), b2->ActiveSelf(), b3->ActiveSelf()};
  }

  TestEngine t{RegisterHazardTypes};
  ButtonSequenceManager* chain = nullptr;
  engine::SceneObject* b1 = nullptr;
  engine::SceneObject* b2 = nullptr;
  engine::SceneObject* b3 = nullptr;
  engine::SceneObject* stuck = nullptr;
  engine::SceneObject* hands = nullptr;
  engine::SceneObject* body = nullptr;
  engine::Animator* door = nullptr;
  engine::AudioSource* touchSource = nullptr;
  engine::AudioSource* doorSource = nullptr;
};

using Flags = std::vector<bool>;

TEST_F(ButtonChain, StartsWithOnlyTheFirstButtonShown) {
  Build();
  // The scene builds all three shown, so hiding the second and third is the chain's work.
  EXPECT_EQ(Shown(), (Flags{true, false, false}));
  EXPECT_EQ(chain->currentStep, 0);
  EXPECT_FALSE(door->GetBool("bigdoor"));
}

TEST_F(ButtonChain, ThreeTouchesInTurnOpenTheDoor) {
  Build();
  Touch(b1);
  EXPECT_EQ(Shown(), (Flags{false, true, false}));
  EXPECT_EQ(chain->currentStep, 1);
  Touch(b2);
  EXPECT_EQ(Shown(), (Flags{false, false, true}));
  EXPECT_FALSE(door->GetBool("bigdoor"));
  EXPECT_EQ(doorSource->OneShotCount(), 0u);
  Touch(b3);
  EXPECT_EQ(Shown(), (Flags{false, false, false}));
  EXPECT_EQ(chain->currentStep, 3);
  EXPECT_TRUE(door->GetBool("bigdoor"));
  EXPECT_EQ(door->CurrentState(), "open");
  EXPECT_EQ(t.log->Count(kPressed), 3);
  EXPECT_EQ(touchSource->OneShotCount(), 3u);
  EXPECT_EQ(doorSource->OneShotCount(), 1u);
}

TEST_F(ButtonChain, TouchingTheFirstButtonAgainCannotOpenTheDoor) {
  Build();
  for (int i = 0; i < 3; ++i) Touch(b1);  // hidden after the first touch: no longer touchable
  EXPECT_EQ(chain->currentStep, 1);
  EXPECT_EQ(Shown(), (Flags{false, true, false}));
  EXPECT_FALSE(door->GetBool("bigdoor"));
  // The chain logs every touch that reaches it, so a count of 1 shows the later two visits never
  // got through.
  EXPECT_EQ(t.log->Count(kPressed), 1);
}

TEST_F(ButtonChain, HiddenButtonsTouchedOutOfOrderDoNothing) {
  Build();
  Touch(b3);
  Touch(b2);
  EXPECT_EQ(chain->currentStep, 0);
  EXPECT_EQ(Shown(), (Flags{true, false, false}));
  Touch(b1);
  Touch(b3);  // still one step early
  EXPECT_EQ(chain->currentStep, 1);
  EXPECT_EQ(Shown(), (Flags{false, true, false}));
  EXPECT_EQ(t.log->Count(kPressed), 1);
}

TEST_F(ButtonChain, AnyShownSensorOfTheChainAdvancesIt) {
  Build();
  Touch(stuck);  // the chain does not ask which button was touched
  EXPECT_EQ(chain->currentStep, 1);
  // The step decides which button is hidden: at step 0 that is B1, though Stuck was the one
  // touched.
  EXPECT_EQ(Shown(), (Flags{false, true, false}));
}

TEST_F(ButtonChain, FourthTouchOnlyLogsAndSounds) {
  Build();
  Touch(b1);
  Touch(b2);
  Touch(b3);
  // B1 to B3 are hidden by now, so Stuck is the sensor that can still deliver a fourth touch.
  Touch(stuck);
  // The step keeps counting past 3, so code must not use it as a button index without a range
  // check.
  EXPECT_EQ(chain->currentStep, 4);
  EXPECT_EQ(t.log->Count(kPressed), 4);
  EXPECT_EQ(touchSource->OneShotCount(), 4u);
  EXPECT_EQ(doorSource->OneShotCount(), 1u);  // the door opens once
  EXPECT_EQ(Shown(), (Flags{false, false, false}));
  EXPECT_TRUE(door->GetBool("bigdoor"));
}

TEST_F(ButtonChain, OnlyHandsPressButtons) {
  Build();
  // The body's collider matches that of the hands; just the tag differs, so the tag is what keeps
  // it from pressing.
  Visit(t, *body, *b1);
  EXPECT_EQ(chain->currentStep, 0);
  EXPECT_EQ(Shown(), (Flags{true, false, false}));
  EXPECT_FALSE(t.log->Contains(kPressed));
}

TEST_F(ButtonChain, HandsRestingOnAButtonTouchOnlyOnce) {
  Build();
  // Sets the position directly to keep the overlap going. Stuck is used because B1 would hide
  // after the first touch, end the overlap and mask a repeated one.
  hands->SetPosition(stuck->Position());
  t.Steps(10);  // one overlap, however long it lasts
  EXPECT_EQ(chain->currentStep, 1);
}

TEST_F(ButtonChain, ReenablingResetsTheChainButNotTheDoor) {
  Build();
  Touch(b1);
  Touch(b2);
  Touch(b3);
  chain->SetEnabled(false);
  chain->SetEnabled(true);
  EXPECT_EQ(chain->currentStep, 0);
  EXPECT_EQ(Shown(), (Flags{true, false, false}));
  // Resetting touches the step and the buttons; the animator flag stays set, so the door does not
  // close again.
  EXPECT_TRUE(door->GetBool("bigdoor"));
  Touch(b1);
  EXPECT_EQ(chain->currentStep, 1);
}

TEST_F(ButtonChain, WithoutSoundsTheChainStillRuns) {
  Build(R"(, "doorAnimator": {"ref": "BigDoor"})");
  Touch(b1);
  Touch(b2);
  Touch(b3);
  EXPECT_TRUE(door->GetBool("bigdoor"));
  EXPECT_EQ(t.log->Count(kPressed), 3);
  EXPECT_EQ(touchSource->OneShotCount(), 0u);
  EXPECT_EQ(doorSource->OneShotCount(), 0u);
}

TEST_F(ButtonChain, SourceWithoutClipPlaysNothing) {
  Build(R"(, "doorAnimator": {"ref": "BigDoor"}, "triggerAudioSource": {"ref": "Chain"},
          "doorAudioSource": {"ref": "BigDoor"})");
  Touch(b1);
  Touch(b2);
  Touch(b3);
  EXPECT_EQ(touchSource->OneShotCount(), 0u);
  EXPECT_EQ(doorSource->OneShotCount(), 0u);
}

TEST_F(ButtonChain, WithoutDoorTheChainEndsSilentlyAndWithoutDoorSound) {
  Build(R"(, "doorAudioSource": {"ref": "BigDoor"}, "doorOpenSound": "creak")");
  Touch(b1);
  Touch(b2);
  Touch(b3);
  EXPECT_EQ(chain->currentStep, 3);
  EXPECT_EQ(Shown(), (Flags{false, false, false}));
  // `door` was found by name and exists, but the chain has no link to it; the door sound stays
  // silent too, although its source and clip are set.
  EXPECT_FALSE(door->GetBool("bigdoor"));
  EXPECT_EQ(doorSource->OneShotCount(), 0u);
  // The scene check reports the missing door; in play the only line is the touch's own.
  EXPECT_EQ(t.log->Count(kPressed), 3);
  EXPECT_EQ(t.log->Entries().size(), 3u);
}

TEST_F(ButtonChain, SensorWithoutManagerSilentlyChangesNothing) {
  Build();
  // Cleared after the build, so the sensor itself still works and the absent link is what stops
  // the touch.
  stuck->GetComponent<ButtonTrigger>()->manager = nullptr;
  Touch(stuck);
  EXPECT_EQ(chain->currentStep, 0);
  EXPECT_EQ(Shown(), (Flags{true, false, false}));
  EXPECT_TRUE(t.log->Entries().empty());
}

TEST_F(ButtonChain, SensorOutlivingItsChainIsHarmless) {
  Build();
  // B1 hangs under "Buttons", so it survives the chain and its trigger is left with a link to a
  // destroyed object. `chain` and `touchSource` point into that object and must not be used from
  // here on.
  t.engine.Destroy(t.engine.Find("Chain"));
  t.Steps(1);
  Touch(b1);
  EXPECT_TRUE(t.log->Entries().empty());
}

}  // namespace
