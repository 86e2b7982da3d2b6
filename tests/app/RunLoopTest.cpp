// The run loop: what it asks a driver and when, the delta it steps with, the first-frame
// check, and prefs saved before the driver reports.
#include "app/RunLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Prefs.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using testing::ElementsAre;
using testing_support::TestEngine;

/// Writes down every question the loop asks; done after `frames` frames.
class RecordingDriver final : public app::RunDriver {
 public:
  // The driver keeps a reference to the engine it is given, so the engine has to outlive it; both
  // tests and fixture declare the engine first.
  RecordingDriver(engine::Engine& e, std::uint64_t frames) : engine_(e), frames_(frames) {}
  void Begin() override { calls.push_back("Begin"); }
  void BeforeFrame() override { calls.push_back("BeforeFrame"); }
  // The argument is the number of frames finished so far: with frames_ at 2, the answers for 0 and
  // 1 are false and the answer for 2 is true.
  bool Done(std::uint64_t stepped) override {
    calls.push_back("Done " + std::to_string(stepped));
    return stepped >= frames_;
  }
  float FrameDelta() override {
    calls.push_back("FrameDelta");
    return delta;
  }
  void AfterFrame() override {
    calls.push_back("AfterFrame");
    // Each frame leaves an unsaved change in the prefs, so the dirty flag seen in End shows
    // whether the loop saved them beforehand.
    engine_.prefs().SetInt("Frames", engine_.prefs().GetInt("Frames") + 1);
  }
  int End(const app::RunStats& stats) override {
    calls.push_back("End " + std::to_string(stats.frames));
    dirtyAtEnd = engine_.prefs().IsDirty();
    // Neither 0 nor the 1 that the loop returns for a failed first frame, so a 7 can only have
    // come from the driver.
    return 7;
  }

  std::vector<std::string> calls;
  float delta = 0.25f;
  // Starts as true so that a run which never reaches End cannot pass for one whose prefs were
  // saved.
  bool dirtyAtEnd = true;

 private:
  engine::Engine& engine_;
  std::uint64_t frames_;
};

class RunLoop : public ::testing::Test {
 protected:
  // Only registers the scene. Each test asks for the load itself, which lets one of them run with
  // no scene at all.
  RunLoop() { t.engine.scenes().RegisterBuilder("Room", [](engine::Engine& e) { e.CreateObject("Lamp"); }); }
  TestEngine t;
};

TEST_F(RunLoop, AsksTheDriverAroundEachFrameInOrder) {
  t.engine.scenes().LoadScene("Room");
  RecordingDriver driver(t.engine, 2);
  EXPECT_EQ(app::RunFrames(t.engine, driver), 7) << "the driver's exit code";
  // Done is asked twice per frame, before the step and after it, and the count rises only between
  // FrameDelta and AfterFrame.
  EXPECT_THAT(driver.calls, ElementsAre("Begin", "BeforeFrame", "Done 0", "FrameDelta", "AfterFrame", "Done 1",
                                        "BeforeFrame", "Done 1", "FrameDelta", "AfterFrame", "Done 2", "End 2"));
}

TEST_F(RunLoop, EachFrameCoversTheDeltaTheDriverGives) {
  t.engine.scenes().LoadScene("Room");
  RecordingDriver driver(t.engine, 3);
  driver.delta = 0.1f;
  (void)app::RunFrames(t.engine, driver);
  // Three frames of 0.1 s make 0.3 s; the tolerance absorbs float rounding.
  EXPECT_NEAR(t.engine.time().unscaledTime(), 0.3, 1e-6);
}

TEST_F(RunLoop, AFirstFrameThatLoadsNoSceneEndsTheRunWithOne) {
  RecordingDriver driver(t.engine, 5);  // no start scene asked for
  EXPECT_EQ(app::RunFrames(t.engine, driver), 1);
  EXPECT_THAT(driver.calls, ElementsAre("Begin", "BeforeFrame", "Done 0", "FrameDelta")) << "no report after it";
}

TEST_F(RunLoop, ADriverDoneAtOnceStepsNoFrame) {
  RecordingDriver driver(t.engine, 0);
  EXPECT_EQ(app::RunFrames(t.engine, driver), 7);
  // Done is asked before the first step, so the missing scene never comes up and the result is 7,
  // not 1.
  EXPECT_THAT(driver.calls, ElementsAre("Begin", "BeforeFrame", "Done 0", "End 0"));
  EXPECT_EQ(t.engine.time().frameCount(), 0u);
}

TEST(RunLoopPrefs, AreSavedWhenTheRunEndsBeforeTheDriverReports) {
  testing_support::TempDir dir("hv-runloop");
  engine::EngineConfig cfg = testing_support::TestConfig();
  cfg.dataDir = dir.path;
  {
    engine::Engine e(cfg);
    e.scenes().RegisterBuilder("Room", [](engine::Engine& en) { en.CreateObject("Lamp"); });
    e.scenes().LoadScene("Room");
    RecordingDriver driver(e, 3);
    (void)app::RunFrames(e, driver);
    EXPECT_FALSE(driver.dirtyAtEnd);
  }
  // The first engine is gone by now, so the 3 must come from what was written to the data folder.
  engine::Engine again(cfg);
  EXPECT_EQ(again.prefs().GetInt("Frames"), 3);
}

}  // namespace
