// The kit as scene files use it: a player rig and an interactable whose activation event is
// bound by name in the file, and the scene checks that report a rig or binding that cannot
// work, naming the object and what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/fpkit/KitRig.h"
#include "support/SceneFixture.h"

using kit_testing::KitEngine;

namespace {

// Feeds small JSON scenes to the engine in two ways. One test stages a scene, attaches it and
// plays it until a press on the lever reaches the door's Receiver; the parameterised test only
// runs the scene checks and compares the lines they report. Scene() wraps a list of objects in the
// common document, so each case spells out just its own objects.
struct Receiver : engine::Component {
  int pings = 0;
  void Ping() { ++pings; }
};

// The name given here has to match the "type" and "component" strings in the scenes below.
void RegisterReceiver(engine::TypeRegistry& r) { r.Component<Receiver>("Receiver").Op("Ping", &Receiver::Ping); }

// A single object without a trailing comma, so it can stand alone in the object list or be
// followed by a comma and more objects. The nesting matters to the checks: the camera lies below
// the controller, and the tagged collider sits on the same object as PlayerHands.
const char* kPlayer = R"(
    {"name": "Player", "tag": "Player",
     "components": [{"type": "CharacterMover"}, {"type": "FirstPersonController", "interactDistance": 2.5},
                    {"type": "PickUpInteraction"}],
     "children": [{"name": "Eyes", "position": [0, 1.6, 0], "components": [{"type": "Camera"}],
                   "children": [{"name": "Hands", "tag": "Hands", "position": [0, -0.3, 0.2],
                                 "components": [{"type": "SphereCollider", "radius": 0.1},
                                                {"type": "PlayerHands"}]}]}]})";

// `objects` is the inside of a JSON array, with commas between entries and none at the end. The
// clip "ding" is declared in each scene, so a case can name it as a sound without bringing its own
// assets.
std::string Scene(const std::string& objects) {
  return std::string(R"({"assets": {"clips": {"ding": {"length": 0.5}}}, "objects": [)") + objects + "]}";
}

TEST(KitScene, ActivationEventBoundInTheFileCallsTheOperation) {
  KitEngine t{RegisterReceiver};
  // The text after kPlayer opens with a comma because it continues the same array.
  const std::string text = Scene(std::string(kPlayer) + R"(,
    {"name": "Door", "components": [{"type": "Receiver"}]},
    {"name": "Lever", "position": [0, 1.6, 2],
     "components": [{"type": "BoxCollider", "isStatic": true, "size": [0.3, 0.3, 0.3]},
                    {"type": "ActivatableInteractable", "promptText": "Open the door",
                     "onActivate": [{"target": {"ref": "Door"}, "component": "Receiver", "op": "Ping"}]}]})");
  testing_support::SceneFixture scene(t.engine);
  // Staging has to succeed before the problems are read and the scene is attached, so a failure
  // ends the test here and prints the loader's error.
  ASSERT_TRUE(scene.Stage(text)) << scene.error;
  EXPECT_TRUE(scene.Problems().empty());
  scene.Attach();
  // One step without a press lets the controller find the lever and set its prompt.
  t.Steps(1);
  auto* controller = t.engine.FindObjectOfType<engine::FirstPersonController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->prompt, "Open the door");  // 1.85 m away: within the file's 2.5 m reach
  t.input->pressInteract = true;
  t.Steps(1);
  // The objects come from the file, so the test looks the door up by name. A count of exactly 1
  // also rules out a press that fires twice.
  EXPECT_EQ(t.engine.Find("Door")->GetComponent<Receiver>()->pings, 1);
}

struct CheckCase {
  const char* name;
  // The inside of the "objects" array, passed through Scene() before it is checked.
  std::string objects;
  std::string problem;  // expected line; empty: the scene is clean
};

class KitSceneCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(KitSceneCheck, ReportsWhatCannotWork) {
  KitEngine t{RegisterReceiver};
  // The scene is checked without being stepped, so a problem has to be found from the rig and its
  // bindings, not from play.
  const auto problems = testing_support::CheckScene(t.engine, Scene(GetParam().objects));
  if (GetParam().problem.empty()) {
    // The streamed message is evaluated only when the expectation fails, so front() is not reached
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
  } else {
    // The whole list is compared, so an additional line fails the case too. A faulty scene must
    // therefore be wrong in one way only, which is why the controller without a mover still gets a
    // camera.
    EXPECT_EQ(problems, std::vector<std::string>{GetParam().problem});
  }
}

// Several cases come in pairs that differ in one detail: an empty event is reported for the
// activatable type but accepted for the plain one, and a sound is reported until an AudioSource
// sits beside it. The hands do have a collider and lack just the tag. Expected lines give the
// object's path from the root, as in P/Eyes/Hands, and count bindings from 0, as in onActivate[0].
INSTANTIATE_TEST_SUITE_P(
    Scenes, KitSceneCheck,
    ::testing::Values(
        CheckCase{"CompleteRig", kPlayer, ""},
        CheckCase{"ControllerWithoutMover",
                  R"({"name": "P", "components": [{"type": "FirstPersonController"}],
                      "children": [{"name": "Eyes", "components": [{"type": "Camera"}]}]})",
                  "T.json: P: FirstPersonController: needs a CharacterMover on the same object to walk"},
        CheckCase{"ControllerWithoutCamera",
                  R"({"name": "P", "components": [{"type": "CharacterMover"}, {"type": "FirstPersonController"}]})",
                  "T.json: P: FirstPersonController: has no camera: set 'camera' or put a Camera below the player"},
        CheckCase{"PickUpWithoutController", R"({"name": "P", "components": [{"type": "PickUpInteraction"}]})",
                  "T.json: P: PickUpInteraction: needs a FirstPersonController on the same object or above it"},
        CheckCase{"HandsWithoutTaggedCollider",
                  R"({"name": "P", "components": [{"type": "CharacterMover"}, {"type": "FirstPersonController"}],
                      "children": [{"name": "Eyes", "components": [{"type": "Camera"}],
                                    "children": [{"name": "Hands", "components": [{"type": "SphereCollider"},
                                                                                  {"type": "PlayerHands"}]}]}]})",
                  "T.json: P/Eyes/Hands: PlayerHands: has no collider on an object tagged \"Hands\" here or below: "
                  "no button can feel a touch"},
        CheckCase{"ActivatableWithoutEvent",
                  R"({"name": "Lever", "components": [{"type": "ActivatableInteractable"}]})",
                  "T.json: Lever: ActivatableInteractable: onActivate is empty: activating it does nothing"},
        CheckCase{"PlainInteractableMayHaveNoEvent", R"({"name": "Bell", "components": [{"type": "Interactable"}]})",
                  ""},
        CheckCase{"SoundWithNothingToPlayIt",
                  R"({"name": "Bell", "components": [{"type": "Interactable", "interactionSound": "ding"}]})",
                  "T.json: Bell: Interactable: interactionSound is set but there is no AudioSource to play it: set "
                  "'audioSource' or add one"},
        CheckCase{"SoundWithASourceBeside",
                  R"({"name": "Bell", "components": [{"type": "AudioSource"},
                                                    {"type": "Interactable", "interactionSound": "ding"}]})",
                  ""},
        CheckCase{"EventNamesAMissingOperation",
                  R"({"name": "Door", "components": [{"type": "Receiver"}]},
                     {"name": "Lever", "components": [{"type": "Interactable",
                       "onActivate": [{"target": {"ref": "Door"}, "component": "Receiver", "op": "Open"}]}]})",
                  "T.json: Lever: Interactable: onActivate[0]: Receiver on 'Door' has no operation 'Open'"},
        CheckCase{"OnPickNamesAMissingComponent",
                  R"({"name": "P", "components": [{"type": "CharacterMover"}, {"type": "FirstPersonController"},
                       {"type": "PickUpInteraction",
                        "onPick": [{"target": {"ref": "P"}, "component": "Receiver", "op": "Ping"}]}],
                      "children": [{"name": "Eyes", "components": [{"type": "Camera"}]}]})",
                  "T.json: P: PickUpInteraction: onPick[0]: 'P' has no component 'Receiver'"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
