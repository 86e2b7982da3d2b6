// The level triggers as scene files see them: every field by its scene name, what the fields a
// scene leaves out amount to, and the scene check's reports of missing required links and bad
// values.
#include "game/hazards/HazardTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hazards/Babies.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "game/hazards/ButtonTrigger.h"
#include "game/hazards/offobject.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Staging builds the objects of a scene text without running them, which is enough to read their
// fields or to collect the problems of the scene check. Only a test that needs frames goes on to
// attach the scene.
class HazardSceneData : public ::testing::Test {
 protected:
  // Records the loader's error as a test failure and also returns the result, so a caller can stop
  // before it touches objects that were never built.
  bool Stage(const std::string& text) {
    const bool ok = scene.Stage(text);
    EXPECT_TRUE(ok) << scene.error;
    return ok;
  }
  template <class T>
  T* Staged(const std::string& path) const {
    return scene.Staged<T>(path);
  }
  std::vector<std::string> Check(const std::string& text) {
    // The placeholder matches no expected list. An empty result would look like a scene without
    // problems.
    if (!Stage(text)) return {"(not staged)"};
    return scene.Problems();
  }

  TestEngine t{RegisterHazardTypes};
  // Built on the engine inside `t`, so it has to stay declared after it.
  testing_support::SceneFixture scene{t.engine, "scenes/T.json"};
};

TEST_F(HazardSceneData, EveryFieldLoadsByItsSceneName) {
  // The links point in every direction: Chain names buttons listed after it, B1 points back at
  // Chain, and `triggerAudioSource` refers to Chain's own object, whose AudioSource comes later in
  // the same list. They can therefore only be resolved once all the objects exist.
  ASSERT_TRUE(Stage(R"({"assets": {"clips": {"click": {}, "creak": {}}},
    "objects": [
      {"name": "Chain", "components": [
        {"type": "ButtonSequenceManager", "button1": {"ref": "B1"}, "button2": {"ref": "B2"}, "button3": {"ref": "B3"},
         "doorAnimator": {"ref": "Door"}, "triggerAudioSource": {"ref": "Chain"}, "triggerSound": "click",
         "doorAudioSource": {"ref": "Door"}, "doorOpenSound": "creak"},
        {"type": "AudioSource"}]},
      {"name": "B1", "components": [{"type": "ButtonTrigger", "manager": {"ref": "Chain"}}]},
      {"name": "B2"}, {"name": "B3"},
      {"name": "Door", "components": [{"type": "Animator"}, {"type": "AudioSource"}]},
      {"name": "Walk", "components": [{"type": "EnterTriggerOff"}, {"type": "OnceActive"}]},
      {"name": "Panel", "components": [{"type": "offobject", "off": true, "destory": true, "time": 2.5}]},
      {"name": "Nursery", "components": [{"type": "Babies", "babiesPrefab": {"ref": "Babies"}}]},
      {"name": "Babies"}]})"));
  auto* chain = Staged<ButtonSequenceManager>("Chain");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->button1.Get()->Name(), "B1");
  EXPECT_EQ(chain->button2.Get()->Name(), "B2");
  EXPECT_EQ(chain->button3.Get()->Name(), "B3");
  // The link is asserted before it is followed, so a field that failed to load ends the test with
  // a message instead of a crash.
  ASSERT_TRUE(chain->doorAnimator);
  EXPECT_EQ(chain->doorAnimator->sceneObject().Name(), "Door");
  ASSERT_TRUE(chain->triggerAudioSource && chain->doorAudioSource);
  EXPECT_EQ(chain->triggerAudioSource->sceneObject().Name(), "Chain");
  EXPECT_EQ(chain->doorAudioSource->sceneObject().Name(), "Door");
  // Clips are linked by their key in the scene's assets, and that key is also the clip's name.
  ASSERT_TRUE(chain->triggerSound && chain->doorOpenSound);
  EXPECT_EQ(chain->triggerSound->name, "click");
  EXPECT_EQ(chain->doorOpenSound->name, "creak");
  EXPECT_EQ(Staged<ButtonTrigger>("B1")->manager.Get(), chain);
  auto* panel = Staged<offobject>("Panel");
  EXPECT_TRUE(panel->off);
  EXPECT_TRUE(panel->destory);
  EXPECT_FLOAT_EQ(panel->time, 2.5f);
  EXPECT_EQ(Staged<Babies>("Nursery")->babiesPrefab.Get()->Name(), "Babies");
}

// Fields a scene leaves out: a switch-off with no flag keeps its panel, one told only to hide
// hides at once; a chain without links counts the touches sent to it by name and shows nothing.
TEST_F(HazardSceneData, FieldsLeftOutLeaveNothingAPlayerWouldSee) {
  ASSERT_TRUE(Stage(R"({"objects": [{"name": "Panel", "components": [{"type": "offobject"}]},
                                    {"name": "Quick", "components": [{"type": "offobject", "off": true}]},
                                    {"name": "Chain", "components": [{"type": "ButtonSequenceManager"}]}]})"));
  scene.Attach();
  // Refs rather than plain pointers, because the checks below must tell a hidden object from a
  // destroyed one: a destroyed object makes its Ref false.
  const engine::Ref<engine::SceneObject> panel = t.engine.Find("Panel");
  const engine::Ref<engine::SceneObject> quick = t.engine.Find("Quick");
  ASSERT_TRUE(panel && quick);
  t.Steps(1);
  EXPECT_TRUE(quick && !quick->ActiveSelf()) << "hidden, not destroyed, at the first delayed calls";
  t.Steps(5);
  EXPECT_TRUE(panel && panel->ActiveSelf()) << "neither hidden nor destroyed";

  auto* chain = t.engine.Find("Chain")->GetComponent<ButtonSequenceManager>();
  // Four calls are one more than the chain has buttons, so the run also covers a touch after the
  // last step. Each call has to succeed and log its line although no button, door or sound is
  // linked.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(engine::CallOperation(*chain, "NextStep"));
  EXPECT_EQ(t.log->Count("Button pressed! Moving to next step. ++"), 4);
  // An unlinked field may not cause even a warning, so every entry of the whole run has to be
  // plain information.
  for (const auto& entry : t.log->Entries()) EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
}

// `problems` lists the complete messages in the order in which the check reports them; an empty
// list means that the scene has to pass.
struct CheckCase {
  const char* label;
  std::string scene;
  std::vector<std::string> problems;
};

class HazardSceneChecks : public HazardSceneData, public ::testing::WithParamInterface<CheckCase> {};

// Whole lists are compared, so a missing, an additional or a reordered message fails the case.
TEST_P(HazardSceneChecks, ReportEachProblemWithItsObjectPath) { EXPECT_EQ(Check(GetParam().scene), GetParam().problems); }

// A plain character pointer, so an expression that starts with it wraps it in std::string first;
// two such pointers cannot be joined with +.
constexpr const char* kVolume = R"({"type": "BoxCollider", "isTrigger": true})";

// Writes one object as scene text. `components` goes between the brackets as it is, so the caller
// puts the commas between several components, and neither argument is escaped.
std::string Obj(const std::string& name, const std::string& components) {
  return R"({"name": ")" + name + R"(", "components": [)" + components + "]}";
}

// Refers to an object named "Chain", which in turn refers to "Door", so the scenes that use this
// sensor list both of them.
const std::string kSensor = R"({"type": "ButtonTrigger", "manager": {"ref": "Chain"}})";
const std::string kChain = R"({"type": "ButtonSequenceManager", "doorAnimator": {"ref": "Door"}})";
const std::string kDoor = Obj("Door", R"({"type": "Animator"})");

// Most rows break a single rule in an otherwise valid scene. A nested object is reported by its
// path, as in Buttons/B2, and a prefab is checked even when the scene has no objects. A collider
// alone does not satisfy a sensor: it must have isTrigger set. For the switch-off time, 0 passes
// and -1 is reported. The last row shows the order: object by object, and for one object the
// missing manager before the missing collider. The table is built from the strings above, which
// therefore have to be defined first.
const CheckCase kCheckCases[] = {
    {"CompleteLevelPasses",
     R"({"objects": [)" + Obj("Chain", kChain) + "," + kDoor + "," + Obj("B1", kSensor + "," + kVolume) + "," +
         Obj("Walk", std::string(kVolume) + R"(, {"type": "EnterTriggerOff"})") + "," +
         Obj("Panel", R"({"type": "offobject", "off": true, "time": 0})") + "]}",
     {}},
    {"SensorWithoutManager",
     R"({"objects": [{"name": "Buttons", "children": [)" + Obj("B2", std::string(kVolume) + R"(, {"type": "ButtonTrigger"})") +
         "]}]}",
     {"T.json: Buttons/B2: ButtonTrigger: manager is not set; touches of this button go nowhere"}},
    {"SensorWithoutTriggerVolume",
     R"({"objects": [)" + Obj("Chain", kChain) + "," + kDoor + "," +
         Obj("B1", R"({"type": "BoxCollider"}, )" + kSensor) + "]}",
     {"T.json: B1: ButtonTrigger: the object has no trigger collider; the button can never be touched"}},
    {"WalkInWithoutTriggerVolume", R"({"objects": [)" + Obj("Walk", R"({"type": "EnterTriggerOff"})") + "]}",
     {"T.json: Walk: EnterTriggerOff: the object has no trigger collider; the player can never walk into it"}},
    {"ChainWithoutDoor", R"({"objects": [)" + Obj("Chain", R"({"type": "ButtonSequenceManager"})") + "]}",
     {"T.json: Chain: ButtonSequenceManager: doorAnimator is not set; the third button cannot open the door"}},
    {"SensorInAPrefabWithoutManager",
     R"({"prefabs": [)" + Obj("Button", std::string(kVolume) + R"(, {"type": "ButtonTrigger"})") + R"(], "objects": []})",
     {"T.json: Button: ButtonTrigger: manager is not set; touches of this button go nowhere"}},
    {"NegativeSwitchOffTime",
     R"({"objects": [)" + Obj("Panel", R"({"type": "offobject", "off": true, "time": -1})") + "]}",
     {"T.json: Panel: offobject: time must be 0 seconds or more, found -1"}},
    {"EveryProblemIsListed",
     R"({"objects": [)" + Obj("Chain", R"({"type": "ButtonSequenceManager"})") + "," +
         Obj("B1", R"({"type": "ButtonTrigger"})") + "]}",
     {"T.json: Chain: ButtonSequenceManager: doorAnimator is not set; the third button cannot open the door",
      "T.json: B1: ButtonTrigger: manager is not set; touches of this button go nowhere",
      "T.json: B1: ButtonTrigger: the object has no trigger collider; the button can never be touched"}},
};

// The labels become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HazardSceneChecks, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.label); });

}  // namespace
