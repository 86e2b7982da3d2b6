// Commands the window sends by name: the pause key finds the first component that can
// pause, and the clips of a scene are found for the synthesiser.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/window/WindowCommands.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Tries two searches over a live scene, one for a component to pause and one for the audio clips
// in use. Both tests' components are made known through Register, Pauser with an op and Bell with
// fields. The scenes are built so that a search taking the first match, or every reference, would
// give a wrong answer.
struct Pauser : engine::Component {
  int pauses = 0;
  void Pause() { ++pauses; }
};
struct Bell : engine::Component {
  std::shared_ptr<const engine::AudioClip> ring;
  std::vector<std::shared_ptr<const engine::AudioClip>> chimes;
};

void Register(engine::TypeRegistry& r) {
  r.Component<Pauser>("Pauser").Op("Pause", &Pauser::Pause);
  r.Component<Bell>("Bell").Field("ring", &Bell::ring).Field("chimes", &Bell::chimes);
}

TEST(PauseKey, CallsTheFirstActiveEnabledComponentThatCanPause) {
  TestEngine t{Register};
  auto& hidden = t.engine.CreateObject("OldMenu");
  auto* hiddenPauser = hidden.AddComponent<Pauser>();
  // Switched off through its object, while the next one is switched off as a component. Both are
  // created before the expected target, so creation order alone would pick them.
  hidden.SetActive(false);
  auto* disabled = t.engine.CreateObject("Disabled").AddComponent<Pauser>();
  disabled->SetEnabled(false);
  auto* first = t.engine.CreateObject("MissionManager").AddComponent<Pauser>();
  auto* second = t.engine.CreateObject("Other").AddComponent<Pauser>();
  EXPECT_EQ(engine::FindPauseTarget(t.engine), first);
  EXPECT_TRUE(engine::CallPauseBinding(t.engine));
  EXPECT_EQ(first->pauses, 1);
  EXPECT_EQ(second->pauses, 0);
  EXPECT_EQ(hiddenPauser->pauses, 0);
  EXPECT_EQ(disabled->pauses, 0);
}

TEST(PauseKey, NothingToPauseIsNotAnError) {
  TestEngine t{Register};
  t.engine.CreateObject("Menu");
  EXPECT_EQ(engine::FindPauseTarget(t.engine), nullptr);
  EXPECT_FALSE(engine::CallPauseBinding(t.engine));
}

TEST(SceneClips, FindsClipFieldsAndListsOnce) {
  TestEngine t{Register};
  auto a = std::make_shared<engine::AudioClip>();
  auto b = std::make_shared<engine::AudioClip>();
  auto& o = t.engine.CreateObject("Bell");
  auto* bell = o.AddComponent<Bell>();
  bell->ring = a;
  // With the source below, five references are met: a, b, null, a, b. The null is skipped and
  // repeats are dropped, leaving a and b in the order first seen.
  bell->chimes = {b, nullptr, a};
  o.AddComponent<engine::AudioSource>()->clip = b;
  const auto clips = engine::SceneClips(t.engine);
  // An assertion that stops the test, because the lines below index the list.
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0], a);
  EXPECT_EQ(clips[1], b);
}

}  // namespace
