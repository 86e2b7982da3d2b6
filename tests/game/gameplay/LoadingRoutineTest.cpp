// The shared loading bar, driven the way its hosts drive it: the label's first visible text,
// the frame in which the target scene is asked for and loaded, rounding of the percentage,
// scaled time, and the routine stopping with its host.
#include "game/gameplay/LoadingRoutine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// Stands for any of the three hosts: it owns the task, the bar and the label.
struct Host : engine::Component {
  engine::Ref<engine::SceneObject> overlay;
  engine::Ref<engine::Image> bar;
  engine::Ref<engine::Text> label;
  float timeToLoad = 4.f;
  void Load(LoadingTarget target) { StartTask(LoadingRoutine(engine(), overlay, bar, label, timeToLoad, target)); }
};

struct LoadingBar : ::testing::Test {
  LoadingBar() {
    e.scenes().SetBuildList({"Boot", "MainMenu", "Gameplay"});
    for (const char* name : {"MainMenu", "Gameplay"})
      e.scenes().RegisterBuilder(name, [](engine::Engine& en) { en.CreateObject("Root"); });
    engine::SceneObject& screen = e.CreateObject("Screen");
    host = screen.AddComponent<Host>();
    overlay = &e.CreateObject("Overlay", &screen);
    overlay->SetActive(false);
    host->overlay = overlay;
    host->bar = e.CreateObject("Bar", &screen).AddComponent<engine::Image>();
    host->label = e.CreateObject("Label", &screen).AddComponent<engine::Text>();
    t.engine.Step(kFrame);  // a frame has run: the last frame's scaled time is one 60th
  }
  [[nodiscard]] float Fill() const { return host->bar->fillAmount(); }
  [[nodiscard]] const std::string& Label() const { return host->label->text; }
  [[nodiscard]] bool Asked() const { return e.scenes().HasPendingLoad(); }
  [[nodiscard]] const std::string& Active() const { return e.scenes().ActiveSceneName(); }

  TestEngine t;
  engine::Engine& e = t.engine;
  Host* host = nullptr;
  engine::SceneObject* overlay = nullptr;
};

TEST_F(LoadingBar, StartShowsTheOverlayAndZeroWithItsSpace) {
  host->Load(std::string("Gameplay"));
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(Label(), "0 %") << "the \"0%\" of the first step is replaced before any frame is drawn";
  EXPECT_FLOAT_EQ(Fill(), kFrame / 4.f);
}

TEST_F(LoadingBar, FullBarIsResetSoTheWholeDurationRuns) {
  host->bar->SetFillAmount(1.f);
  host->Load(std::string("Gameplay"));
  EXPECT_FLOAT_EQ(Fill(), kFrame / 4.f);
  t.Steps(200);
  EXPECT_FALSE(Asked());
}

TEST_F(LoadingBar, LabelTrailsTheBarByOneFrame) {
  host->Load(std::string("Gameplay"));
  t.Steps(3);  // four gains of 1/240: the bar is at 1.67 %, the label read it at 1.25 %
  EXPECT_FLOAT_EQ(Fill(), 4.f * kFrame / 4.f);
  EXPECT_EQ(Label(), "1 %");
}

struct DurationCase {
  const char* name;
  float timeToLoad;
  int framesToAsk;  // frames after the start call until the load is asked for
  const char* lastLabel;
};

class LoadingBarDuration : public LoadingBar, public ::testing::WithParamInterface<DurationCase> {};

// At 60 frames per second the bar gains 1/(60 * timeToLoad) a frame; it is full one frame
// before the routine asks for the scene, which then loads in the next frame's first phase.
TEST_P(LoadingBarDuration, AsksForTheSceneTheFrameAfterTheBarIsFull) {
  const DurationCase& c = GetParam();
  host->timeToLoad = c.timeToLoad;
  host->Load(std::string("Gameplay"));
  t.Steps(c.framesToAsk - 1);
  EXPECT_FALSE(Asked());
  EXPECT_FLOAT_EQ(Fill(), 1.f);
  EXPECT_EQ(Label(), c.lastLabel);
  t.engine.Step(kFrame);
  ASSERT_TRUE(Asked());
  EXPECT_EQ(*e.scenes().PendingLoad(), "Gameplay");
  EXPECT_EQ(Label(), c.lastLabel) << "the frame that asks writes no label";
  t.engine.Step(kFrame);
  EXPECT_EQ(Active(), "Gameplay");
}

// Single-precision sums: 240 gains of 1/240 stay just below 1, so a fourth second takes 241
// gains and the scene is asked for in the 241st frame. Whether the last label reads 99 or 100
// depends on the last fill below 1 (0.99999 for 4 s, 0.99445 for 3 s).
INSTANTIATE_TEST_SUITE_P(Durations, LoadingBarDuration,
                         ::testing::Values(DurationCase{"FourSeconds", 4.f, 241, "100 %"},
                                           DurationCase{"ThreeSeconds", 3.f, 180, "99 %"},
                                           DurationCase{"OneSecond", 1.f, 61, "100 %"},
                                           DurationCase{"TenSeconds", 10.f, 601, "100 %"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PercentCase {
  const char* name;
  float fill;
  const char* label;
};

class LoadingBarPercent : public LoadingBar, public ::testing::WithParamInterface<PercentCase> {};

// Whole percent, exact halves to the even neighbour.
TEST_P(LoadingBarPercent, LabelRoundsTheFillReadAtTheFrame) {
  host->Load(std::string("Gameplay"));
  host->bar->SetFillAmount(GetParam().fill);
  t.engine.Step(kFrame);
  EXPECT_EQ(Label(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Fills, LoadingBarPercent,
                         ::testing::Values(PercentCase{"NinetyNinePointFiveShowsHundred", 0.995f, "100 %"},
                                           PercentCase{"NinetyNineShowsNinetyNine", 0.99f, "99 %"},
                                           PercentCase{"TwelvePointFiveGoesDown", 0.125f, "12 %"},
                                           PercentCase{"ThirteenPointFiveGoesUp", 0.135f, "14 %"},
                                           PercentCase{"HalfAPercentShowsZero", 0.005f, "0 %"},
                                           PercentCase{"Half", 0.5f, "50 %"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingBar, BarStandsStillAtTimeScaleZero) {
  host->Load(std::string("Gameplay"));
  e.time().SetTimeScale(0.f);
  const float before = Fill();
  t.Steps(600);
  EXPECT_FLOAT_EQ(Fill(), before);
  EXPECT_EQ(Label(), "0 %");
  EXPECT_FALSE(Asked());
  e.time().SetTimeScale(1.f);
  t.Steps(241);
  EXPECT_TRUE(Asked());
  t.engine.Step(kFrame);
  EXPECT_EQ(Active(), "Gameplay");
}

TEST_F(LoadingBar, HalfTimeScaleTakesTwiceAsLong) {
  host->Load(std::string("Gameplay"));
  e.time().SetTimeScale(0.5f);
  t.Steps(241);
  EXPECT_FALSE(Asked());
  EXPECT_NEAR(Fill(), 0.5f, 0.01f);
}

TEST_F(LoadingBar, StopsWithItsHost) {
  host->Load(std::string("Gameplay"));
  t.Steps(100);
  host->SetEnabled(false);
  t.Steps(300);
  EXPECT_FALSE(Asked());
  EXPECT_EQ(e.TaskCount(), 0u);
}

TEST_F(LoadingBar, DestroyedHostLoadsNothing) {
  host->Load(std::string("Gameplay"));
  t.Steps(100);
  e.Destroy(&host->sceneObject());
  t.Steps(300);
  EXPECT_FALSE(Asked());
  EXPECT_EQ(Active(), "");
}

TEST_F(LoadingBar, BuildIndexTargetWithoutOverlayBarOrLabel) {
  // The splash screen's form: no overlay, a build index; here even the bar and label are absent.
  host->overlay = nullptr;
  host->bar = nullptr;
  host->label = nullptr;
  host->Load(1);
  t.Steps(240);
  EXPECT_FALSE(Asked());
  t.Steps(2);
  EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(LoadingBar, SecondStartFillsTheSameBarFaster) {
  host->Load(std::string("Gameplay"));
  host->Load(std::string("Gameplay"));
  EXPECT_FLOAT_EQ(Fill(), kFrame / 4.f) << "the second start reset the bar and added its own gain";
  t.Steps(60);
  EXPECT_NEAR(Fill(), 121.f * kFrame / 4.f, 1e-4f);
  t.Steps(62);
  EXPECT_EQ(Active(), "Gameplay");
}

TEST_F(LoadingBar, FillTimeThatIsNotPositiveFillsInOneFrameOfRunningTime) {
  host->timeToLoad = 0.f;
  host->Load(std::string("Gameplay"));
  EXPECT_FLOAT_EQ(Fill(), 1.f);
  t.engine.Step(kFrame);
  EXPECT_TRUE(Asked());
}

}  // namespace
