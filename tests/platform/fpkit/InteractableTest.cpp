// Interactables seen through the player's view: the prompt appears only within reach and in
// plain view, and the interact input fires the activation event bound by name (with the
// interaction sound for plain interactables; activatable ones leave the sound to the
// operation they call).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/ActivatableInteractable.h"
#include "platform/fpkit/Interactable.h"
#include "platform/fpkit/KitRig.h"

using kit_testing::BuildPlayer;
using kit_testing::kEyeHeight;
using kit_testing::KitEngine;
using kit_testing::PlayerParts;
using kit_testing::Wall;

namespace {

// Places a lever in front of a player rig, steps the engine, and checks the controller's prompt,
// the calls made and the sounds started. SetUp builds the player and the door first; a test then
// adds its lever and binds it to the door's Receiver, which records calls in order. The camera
// looks along +Z from kEyeHeight, so a lever at that height with x 0 sits on the line of sight. A
// press has to be set just before the step meant to see it, because the scripted input hands it
// out for one poll.
struct Receiver : engine::Component {
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Say(std::string s) { calls.push_back("Say " + s); }
};

void RegisterReceiver(engine::TypeRegistry& r) {
  r.Component<Receiver>("Receiver").Op("Ping", &Receiver::Ping).Op("Say", &Receiver::Say);
}

// Component and operation are plain strings that nothing checks here, so a binding to "Vanish" can
// be built and fails only when it is fired.
engine::Binding Bind(engine::SceneObject& target, std::string op, std::string arg = {}) {
  engine::Binding b;
  b.target = &target;
  b.component = "Receiver";
  b.op = std::move(op);
  b.stringArg = std::move(arg);
  return b;
}

std::shared_ptr<engine::AudioClip> Clip(float length) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = "click";
  c->length = length;
  return c;
}

class Interaction : public ::testing::Test {
 protected:
  void SetUp() override {
    p = BuildPlayer(t.engine);
    door = &t.engine.CreateObject("Door");
    receiver = door->AddComponent<Receiver>();
  }

  /// A lever with a small solid box at `position`, its prompt and a sound source.
  template <class T = engine::Interactable>
  T* Lever(glm::vec3 position, bool colliderOnChild = false) {
    // `lever` and `source` are overwritten by each call and refer to the latest lever only.
    lever = &t.engine.CreateObject("Lever");
    lever->SetPosition(position);
    // The interactable stays on the lever either way, so with the box on "Handle" the view has to
    // get from the object it hit to the component on its parent.
    engine::SceneObject& holder = colliderOnChild ? t.engine.CreateObject("Handle", lever) : *lever;
    auto* box = holder.AddComponent<engine::BoxCollider>();
    // The box reaches 0.15 m to each side of its centre, so a lever at z = 1.5 is met 1.35 m from
    // the eyes.
    box->size = glm::vec3(0.3f);
    box->isStatic = true;
    // Added ahead of the interactable, whose set-up looks for a source to play through.
    source = lever->AddComponent<engine::AudioSource>();
    auto* i = lever->AddComponent<T>();
    i->promptText = "Pull the lever";
    i->interactionSound = Clip(0.2f);
    return i;
  }

  // Takes the module that registers Receiver, since bindings find that component by its registered
  // name.
  KitEngine t{RegisterReceiver};
  PlayerParts p;
  engine::SceneObject* door = nullptr;
  engine::SceneObject* lever = nullptr;
  engine::AudioSource* source = nullptr;
  Receiver* receiver = nullptr;
};

// --------------------------------------------------------------------------------------
// What is in view

struct ViewCase {
  // Becomes the end of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* name;
  glm::vec3 lever;
  bool wallInBetween;
  bool disabled;
  bool colliderOnChild;
  bool shown;
};

// Interaction already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InteractionView : public Interaction, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(InteractionView, PromptOnlyWithinReachAndInView) {
  const ViewCase& c = GetParam();
  auto* i = Lever(c.lever, c.colliderOnChild);
  // The wall fills z 0.85 to 0.95, between the eyes and the lever's near face at 1.35, and is wide
  // enough to cover the lever completely.
  if (c.wallInBetween) Wall(t.engine, "Wall", {0.f, kEyeHeight, 0.9f}, {2.f, 2.f, 0.1f});
  // Only the component is switched off. The box stays solid and in view, so the prompt has to be
  // withheld because of the component's state.
  if (c.disabled) i->SetEnabled(false);
  t.Steps(2);
  if (c.shown) {
    EXPECT_EQ(p.controller->interactableInView.Get(), i);
    EXPECT_EQ(p.controller->prompt, "Pull the lever");
  } else {
    EXPECT_EQ(p.controller->interactableInView.Get(), nullptr);
    EXPECT_EQ(p.controller->prompt, "");
  }
}

// Each refused case breaks one condition of the first. The lever off to the side spans x 0.85 to
// 1.15 and misses the line of sight at x 0; the one at the feet ends at y = 0.15, far below the
// eyes at 1.6.
INSTANTIATE_TEST_SUITE_P(
    Placements, InteractionView,
    ::testing::Values(ViewCase{"AheadWithinReach", {0.f, kEyeHeight, 1.5f}, false, false, false, true},
                      ViewCase{"ColliderOnAChild", {0.f, kEyeHeight, 1.5f}, false, false, true, true},
                      // The near face at 2.15 m is past the 2 m reach.
                      ViewCase{"JustBeyondReach", {0.f, kEyeHeight, 2.3f}, false, false, false, false},
                      ViewCase{"OffToTheSide", {1.f, kEyeHeight, 1.5f}, false, false, false, false},
                      ViewCase{"Behind", {0.f, kEyeHeight, -1.5f}, false, false, false, false},
                      ViewCase{"AtTheFeet", {0.f, 0.f, 1.f}, false, false, false, false},
                      ViewCase{"BehindAWall", {0.f, kEyeHeight, 1.5f}, true, false, false, false},
                      ViewCase{"Disabled", {0.f, kEyeHeight, 1.5f}, false, true, false, false}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(Interaction, PromptFollowsTheView) {
  Lever({0.f, kEyeHeight, 1.5f});
  t.Steps(1);
  EXPECT_EQ(p.controller->prompt, "Pull the lever");
  // The held look is a turn applied on each step, not a direction to face: one step at 45 and one
  // at -45 cancel out, while a second step at 45 would turn further.
  t.input->held.look = {45.f, 0.f};
  t.Steps(1);
  EXPECT_EQ(p.controller->prompt, "");
  t.input->held.look = {-45.f, 0.f};
  t.Steps(1);
  EXPECT_EQ(p.controller->prompt, "Pull the lever");
}

TEST_F(Interaction, PromptLabelShowsThePromptAndHidesWithout) {
  auto& canvas = t.engine.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto* label = t.engine.CreateObject("Prompt", &canvas).AddComponent<engine::Text>();
  p.controller->promptLabel = label;
  auto* i = Lever({0.f, kEyeHeight, 1.5f});
  t.Steps(1);
  EXPECT_TRUE(label->sceneObject().ActiveSelf());
  EXPECT_EQ(label->text, "Pull the lever");
  i->promptText = "Press me again?";
  // The lever never leaves the view here, so the new text shows up only if the prompt is read
  // afresh while looking.
  t.Steps(1);
  EXPECT_EQ(label->text, "Press me again?");
  // SetLook sets the direction outright, unlike the held look, so 180 turns the player's back to
  // the lever.
  p.controller->SetLook(180.f, 0.f);
  t.Steps(1);
  EXPECT_FALSE(label->sceneObject().ActiveSelf());
}

// --------------------------------------------------------------------------------------
// Activation

TEST_F(Interaction, InteractInputFiresTheActivationEventAndTheSound) {
  auto* i = Lever({0.f, kEyeHeight, 1.5f});
  // The bindings run in list order, and the second passes its string on to Say, which gives "Say
  // open".
  i->onActivate = {Bind(*door, "Ping"), Bind(*door, "Say", "open")};
  t.Steps(1);
  EXPECT_TRUE(receiver->calls.empty());
  t.input->pressInteract = true;
  t.Steps(1);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping", "Say open"}));
  EXPECT_EQ(source->OneShotCount(), 1u);
  t.Steps(5);  // a press counts once
  EXPECT_EQ(receiver->calls.size(), 2u);
}

TEST_F(Interaction, InteractWithNothingInViewDoesNothing) {
  // The near face is at 2.35 m, past the 2 m reach.
  auto* i = Lever({0.f, kEyeHeight, 2.5f});
  i->onActivate = {Bind(*door, "Ping")};
  t.input->pressInteract = true;
  t.Steps(1);
  EXPECT_TRUE(receiver->calls.empty());
  EXPECT_EQ(source->OneShotCount(), 0u);
}

TEST_F(Interaction, InteractWhilePausedDoesNothing) {
  auto* i = Lever({0.f, kEyeHeight, 1.5f});
  i->onActivate = {Bind(*door, "Ping")};
  // Brings the lever into view before time stops, so that the pause alone accounts for the ignored
  // press.
  t.Steps(1);
  t.engine.time().SetTimeScale(0.f);
  t.input->pressInteract = true;
  t.Steps(1);
  EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(Interaction, ActivatableLeavesTheSoundToWhatItCalls) {
  auto* i = Lever<engine::ActivatableInteractable>({0.f, kEyeHeight, 1.5f});
  i->onActivate = {Bind(*door, "Ping")};
  t.Steps(1);
  t.input->pressInteract = true;
  t.Steps(1);
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Ping"});
  EXPECT_EQ(source->OneShotCount(), 0u);
  // Called directly, it does play, which shows that the clip and source were usable and that
  // activation left them alone.
  i->StandardInteraction();
  EXPECT_EQ(source->OneShotCount(), 1u);
}

TEST_F(Interaction, StandardInteractionWithoutSoundOrSourceIsSilent) {
  auto* i = Lever({0.f, kEyeHeight, 1.5f});
  i->interactionSound = nullptr;
  i->StandardInteraction();
  EXPECT_EQ(source->OneShotCount(), 0u);
  // No source at all: the set-up found none, so nothing plays and nothing breaks.
  auto& bare = t.engine.CreateObject("Bare");
  auto* silent = bare.AddComponent<engine::Interactable>();
  silent->interactionSound = Clip(0.1f);
  silent->StandardInteraction();
  EXPECT_EQ(silent->audioSource.Get(), nullptr);
}

TEST_F(Interaction, ActivationKeepsTheSoundOfWhatIsAlreadyPlaying) {
  Lever({0.f, kEyeHeight, 1.5f});
  // A 3 s clip outlasts the steps below, so the source could only have stopped because the
  // activation interrupted it.
  source->clip = Clip(3.f);
  source->Play();
  t.Steps(1);
  t.input->pressInteract = true;
  t.Steps(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->OneShotCount(), 1u);
}

TEST_F(Interaction, BrokenBindingIsLoggedAndTheRestStillRun) {
  auto* i = Lever({0.f, kEyeHeight, 1.5f});
  // The broken binding comes first on purpose: if a failure ended the list, Ping would never be
  // called.
  i->onActivate = {Bind(*door, "Vanish"), Bind(*door, "Ping")};
  t.Steps(1);
  t.input->pressInteract = true;
  t.Steps(1);
  EXPECT_TRUE(t.log->Contains("binding: component 'Receiver' on 'Door' has no operation 'Vanish'"));
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Ping"});
}

}  // namespace
