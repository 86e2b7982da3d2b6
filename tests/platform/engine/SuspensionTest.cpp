// The game suspended under an overlay (a full-screen ad, as on a phone): no game phase runs
// and the game's clocks stand still while posted work, the scene change and the overlay's own
// real-time update go on; focus is lost when it opens and given back in the frame after.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameOverlay.h"
#include "platform/engine/TypeRegistry.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

/// An overlay the test raises and lowers; it notes the real deltas it was given.
struct Curtain final : engine::FrameOverlay {
  bool down = false;
  std::vector<float> deltas;
  void OverlayUpdate(float realDelta) override { deltas.push_back(realDelta); }
  bool SuspendsGame() const override { return down; }
};

/// An enemy-like component: it moves in Update, keeps a per-frame task and a delayed call,
/// and notes focus changes with the frame they came in.
struct Walker : engine::Component {
  int updates = 0;
  int taskFrames = 0;
  int pings = 0;
  float walked = 0.f;
  std::vector<std::string>* journal = nullptr;
  void Note(const std::string& what) {
    if (journal) journal->push_back(what + "@" + std::to_string(engine().time().frameCount()));
  }
  void Update() override {
    ++updates;
    walked += 2.f * engine().time().deltaTime();
    Note("Update");
  }
  void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
  void Ping() { ++pings; }
  engine::FrameTask EveryFrame() {
    for (;;) {
      co_await engine::NextFrame{};
      ++taskFrames;
    }
  }
};

struct Starter : engine::Component {
  bool started = false;
  void Start() override { started = true; }
};

void Register(engine::TypeRegistry& r) {
  r.Component<Walker>("Walker").Op("Ping", &Walker::Ping);
  r.Component<Starter>("Starter");
}

struct Suspension : ::testing::Test {
  Suspension() {
    t.engine.SetOverlay(curtain);
    walker = t.engine.CreateObject("Enemy").AddComponent<Walker>();
    walker->StartTask(walker->EveryFrame());
    t.Steps(2);  // started and walking
  }
  [[nodiscard]] std::string Frame() const { return std::to_string(t.engine.time().frameCount()); }
  /// Lowers the curtain and steps into it; the walker notes from now on. The frame it opened.
  std::string Open() {
    walker->journal = &journal;
    curtain->down = true;
    t.engine.Step(kFrame);
    return Frame();
  }
  TestEngine t{Register};
  std::shared_ptr<Curtain> curtain = std::make_shared<Curtain>();
  Walker* walker = nullptr;
  std::vector<std::string> journal;
};

TEST_F(Suspension, UpdateFrameTasksAndDelayedCallsWaitWhileTheGameIsSuspended) {
  walker->Invoke("Ping", 0.f);
  curtain->down = true;
  const int updates = walker->updates;
  const int taskFrames = walker->taskFrames;
  const float walked = walker->walked;
  t.Steps(120);
  EXPECT_EQ(walker->updates, updates) << "Update ran under the overlay";
  EXPECT_EQ(walker->taskFrames, taskFrames) << "a frame task was resumed under the overlay";
  EXPECT_EQ(walker->pings, 0) << "a delayed call ran under the overlay";
  EXPECT_EQ(walker->walked, walked);
  EXPECT_TRUE(t.engine.Suspended());

  curtain->down = false;
  t.engine.Step(kFrame);
  EXPECT_EQ(walker->updates, updates + 1) << "the game runs again in the frame after";
  EXPECT_EQ(walker->taskFrames, taskFrames + 1);
  EXPECT_EQ(walker->pings, 1);
  EXPECT_FALSE(t.engine.Suspended());
}

TEST_F(Suspension, TheGamesClocksStandStillWhileRealTimeAndTheFrameClockMoveOn) {
  const engine::Time& time = t.engine.time();
  const double scaled = time.time(), unscaled = time.unscaledTime(), real = time.realTime();
  const engine::DateTime utc = t.engine.clock().UtcNow();
  curtain->down = true;
  t.Steps(60);
  EXPECT_EQ(time.time(), scaled);
  EXPECT_EQ(time.unscaledTime(), unscaled);
  EXPECT_EQ(time.deltaTime(), 0.f);
  EXPECT_EQ(time.unscaledDeltaTime(), 0.f);
  EXPECT_NEAR(time.realTime() - real, 1.0, 1e-4) << "the overlay's clock counts every frame";
  EXPECT_FLOAT_EQ(time.realDeltaTime(), kFrame);
  EXPECT_NEAR((t.engine.clock().UtcNow() - utc).TotalSeconds(), 1.0, 1e-3)
      << "the headless frame clock counts suspended frames too";
  ASSERT_GE(curtain->deltas.size(), 60u);
  EXPECT_FLOAT_EQ(curtain->deltas.back(), kFrame) << "the overlay runs on the frame's real delta";

  curtain->down = false;
  t.engine.Step(kFrame);
  EXPECT_NEAR(time.unscaledTime() - unscaled, kFrame, 1e-6) << "only the frame after counts";
}

TEST_F(Suspension, PostedWorkAndSceneChangesStillHappenButNothingStarts) {
  t.engine.scenes().RegisterBuilder("Next", [](engine::Engine& e) {
    e.CreateObject("Fresh").AddComponent<Starter>();
  });
  curtain->down = true;
  t.engine.Step(kFrame);
  int posted = 0;
  ASSERT_TRUE(t.engine.Post([&] {
    ++posted;
    t.engine.scenes().LoadScene("Next");
  }));
  t.engine.Step(kFrame);
  EXPECT_EQ(posted, 1) << "posted work runs under the overlay";
  t.engine.Step(kFrame);
  EXPECT_EQ(t.engine.scenes().ActiveSceneName(), "Next") << "the scene change runs under the overlay";
  auto* fresh = t.engine.FindObjectOfType<Starter>();
  ASSERT_NE(fresh, nullptr);
  t.Steps(10);
  EXPECT_FALSE(fresh->started) << "Start is a game phase";
  curtain->down = false;
  t.engine.Step(kFrame);
  EXPECT_TRUE(fresh->started);
}

TEST_F(Suspension, FocusIsLostWhenTheOverlayOpensAndComesBackInTheFrameAfterItCloses) {
  const std::string opened = Open();
  t.Steps(3);
  curtain->down = false;  // closed between frames, as a click does
  t.engine.Step(kFrame);
  const std::string after = Frame();
  const std::vector<std::string> want = {"blur@" + opened, "focus@" + after, "Update@" + after};
  EXPECT_EQ(journal, want) << "focus comes back before the game's first Update";
}

TEST_F(Suspension, TheAppsOwnFocusChangesUnderTheOverlayWaitForItToClose) {
  const std::string opened = Open();
  t.engine.SetApplicationFocus(false);  // the player switched away and came back meanwhile
  t.engine.SetApplicationFocus(true);
  t.engine.Step(kFrame);
  EXPECT_EQ(journal, std::vector<std::string>{"blur@" + opened}) << "the game lost its focus once";

  t.engine.SetApplicationFocus(false);  // away when the ad closes
  curtain->down = false;
  t.engine.Step(kFrame);
  EXPECT_EQ(journal.size(), 2u) << "no focus for a game whose app is away";
  EXPECT_EQ(journal.back(), "Update@" + Frame());
  t.engine.SetApplicationFocus(true);
  EXPECT_EQ(journal.back(), "focus@" + Frame());
  EXPECT_TRUE(t.engine.device().HasFocus());
}

TEST(SuspensionWithoutOverlay, FramesRunAsAlways) {
  TestEngine t{Register};
  auto* w = t.engine.CreateObject("Enemy").AddComponent<Walker>();
  t.Steps(3);
  EXPECT_EQ(w->updates, 3);
  EXPECT_FALSE(t.engine.Suspended());
  EXPECT_NEAR(t.engine.time().realTime(), t.engine.time().unscaledTime(), 1e-9);
}

}  // namespace
