// The boot step's delay, the timed loading screen's bar and target, and the build setting
// that picks which start-up screen follows it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FrontendScene.h"
#include "game/frontend/Splash.h"
#include "platform/engine/UI.h"

using frontend_test::FrontendEngine;
using frontend_test::kFrame;

namespace {

// Without `loadAfter` the field is left out of the file.
std::string BootScene(std::optional<float> loadAfter) {
  return fmt::format(R"({{"objects": [{{"name": "Boot", "components": [
      {{"type": "FirebaseInitializeCustom"{}}}]}}]}})",
                     loadAfter ? fmt::format(R"(, "loadAfter": {})", *loadAfter) : "");
}

// --- Boot step ---

struct BootCase {
  const char* name;
  std::optional<float> loadAfter;
  int framesBeforeSplash;  // frames at 60 per second before "Splash" is the running scene
};

class BootDelay : public ::testing::TestWithParam<BootCase> {};

TEST_P(BootDelay, LoadsSplashOnceTheDelayHasPassed) {
  FrontendEngine f;
  f.Scene("Boot", BootScene(GetParam().loadAfter));
  f.Open("Boot");
  // The delayed call runs in the frame its due time comes; the load happens in the next one.
  f.Steps(GetParam().framesBeforeSplash - 1);
  EXPECT_EQ(f.Active(), "Boot");
  f.Steps(1);
  EXPECT_EQ(f.Active(), "Splash");
}

INSTANTIATE_TEST_SUITE_P(Delays, BootDelay,
                         ::testing::Values(BootCase{"NotSet", std::nullopt, 1}, BootCase{"Zero", 0.f, 1},
                                           BootCase{"HalfASecond", 0.5f, 31},
                                           BootCase{"TwoSeconds", 2.f, 121}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BootStep, WaitsWhileTimeIsFrozen) {
  FrontendEngine f;
  f.Scene("Boot", BootScene(0.5f));
  f.Open("Boot");
  f.engine.time().SetTimeScale(0.f);
  f.Seconds(5.f);
  EXPECT_EQ(f.Active(), "Boot");
  f.engine.time().SetTimeScale(1.f);
  f.Seconds(0.6f);
  EXPECT_EQ(f.Active(), "Splash");
}

// --- Timed loading screen ---

// Without `timeToLoad` the field is left out of the file.
std::string SplashScene(int scene, std::optional<float> timeToLoad, const std::string& extra = "") {
  return fmt::format(R"({{"objects": [
      {{"name": "Splash", "components": [
        {{"type": "Splash", "FillBar": {{"ref": "Canvas/Bar"}}, "percentageText": {{"ref": "Canvas/Percent"}},
          "scene": {}{}}}{}]}},
      {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
        {{"name": "Bar", "components": [{{"type": "Image", "filled": true}}]}},
        {{"name": "Percent", "components": [{{"type": "Text"}}]}}]}}]}})",
                     scene, timeToLoad ? fmt::format(R"(, "timeToLoad": {})", *timeToLoad) : "", extra);
}

TEST(TimedSplash, FillsTheBarOverTimeToLoadThenLoadsItsBuildIndex) {
  FrontendEngine f;
  f.Scene("Splash", SplashScene(4, 2.f));
  f.Open("Splash");
  auto* bar = f.Get<engine::Image>("Canvas/Bar");
  auto* label = f.Get<engine::Text>("Canvas/Percent");
  // The first text anyone sees is "0 %", never "0%".
  EXPECT_EQ(label->text, "0 %");
  EXPECT_NEAR(bar->fillAmount(), 1.f / 120.f, 1e-6f);

  f.Steps(59);  // one second in
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 1e-3f);
  EXPECT_EQ(label->text, "49 %");  // one frame behind the bar

  const int frames = f.FramesUntil([&] { return f.Active() != "Splash"; }, 200);
  EXPECT_EQ(f.Active(), "Consent");  // build index 4
  EXPECT_NEAR(60 + frames, 122, 1);  // about 2 s after the start
}

TEST(TimedSplash, AFileWithoutATimeToLoadTakesTwoSeconds) {
  FrontendEngine f;
  f.Scene("Splash", SplashScene(4, std::nullopt));
  f.Open("Splash");
  const int frames = f.FramesUntil([&] { return f.Active() != "Splash"; }, 400);
  EXPECT_EQ(f.Active(), "Consent");
  EXPECT_NEAR(1 + frames, 122, 1);
}

TEST(TimedSplash, StandsStillAtTimeScaleZero) {
  FrontendEngine f;
  f.Scene("Splash", SplashScene(1, 2.f));
  f.Open("Splash");
  f.engine.time().SetTimeScale(0.f);
  auto* bar = f.Get<engine::Image>("Canvas/Bar");
  const float before = bar->fillAmount();
  f.Seconds(5.f);
  EXPECT_EQ(bar->fillAmount(), before);
  EXPECT_EQ(f.Active(), "Splash");
}

TEST(TimedSplash, RejectsATimeToLoadOutsideItsRange) {
  FrontendEngine f;
  testing_support::SceneFixture scene(f.engine, "Splash.json");
  EXPECT_FALSE(scene.Stage(SplashScene(1, 0.5f)));
  EXPECT_NE(scene.error.find("timeToLoad"), std::string::npos) << scene.error;
  EXPECT_NE(scene.error.find("1..10"), std::string::npos) << scene.error;
}

TEST(TimedSplash, SceneCheckReportsATargetOutsideTheBuildList) {
  FrontendEngine f;
  testing_support::SceneFixture scene(f.engine, "Splash.json");
  ASSERT_TRUE(scene.Stage(SplashScene(9, 2.f))) << scene.error;
  const auto problems = scene.Problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("build index 9"), std::string::npos) << problems[0];
}

// --- Start-up chain ---

constexpr const char* kChain = R"(, {"type": "StartupChain"})";

struct ChainCase {
  const char* name;
  const char* setting;  // nullptr: not set
  const char* next;     // the scene that follows the timed loading screen
  bool error;
};

class StartupChainSetting : public ::testing::TestWithParam<ChainCase> {};

TEST_P(StartupChainSetting, PicksTheScreenAfterTheLoadingBar) {
  FrontendEngine f;
  if (GetParam().setting) f.engine.settings().SetString("startup.chain", GetParam().setting);
  // The scene data's own target (MainMenu) only stands when the setting cannot be used.
  f.Scene("Splash", SplashScene(1, 1.f, kChain));
  f.Open("Splash");
  f.Seconds(1.1f);
  EXPECT_EQ(f.Active(), GetParam().next);
  EXPECT_EQ(f.log->ContainsSubstring("startup.chain"), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Settings, StartupChainSetting,
                         ::testing::Values(ChainCase{"NotSet", nullptr, "Consent", false},
                                           ChainCase{"Consent", "consent", "Consent", false},
                                           ChainCase{"Connectivity", "connectivity", "Connectivity", false},
                                           ChainCase{"Unknown", "Connectivity", "MainMenu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartupChain, ASceneMissingFromTheBuildListIsReportedAndTheSceneDataStands) {
  FrontendEngine f;
  f.engine.scenes().SetBuildList({"Boot", "MainMenu", "Gameplay", "Splash", "Consent"});
  f.engine.settings().SetString("startup.chain", "connectivity");
  f.Scene("Splash", SplashScene(1, 1.f, kChain));
  f.Open("Splash");
  EXPECT_TRUE(f.log->ContainsSubstring("scene 'Connectivity' is not in the build list"));
  f.Seconds(1.1f);
  EXPECT_EQ(f.Active(), "MainMenu");
}

}  // namespace
