// Pause, resume, home and retry as the scene's buttons call them: the time scale, the pause
// and loading panels, leaving the level through the loading bar, and the "xray" flag left at
// 0 by every way out of the level.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "MissionScene.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreen.h"

using gameplay_test::BuildMissionScene;
using gameplay_test::MissionScene;
using gameplay_test::MissionSceneObjects;
using testing_support::kFrame;

namespace {

// The level with somewhere to go: a menu, the win scene and the level itself, rebuilt on reload.
struct PlayControl : ::testing::Test {
  PlayControl() {
    auto& scenes = m.t.engine.scenes();
    scenes.SetBuildList({"Boot", "MainMenu", "Gameplay", "WinScene"});
    for (const char* name : {"MainMenu", "WinScene"})
      scenes.RegisterBuilder(name, [](engine::Engine& e) { e.CreateObject("Root"); });
    // The builder runs at each load of "Gameplay" and puts fresh handles in `reloaded`. `m.s`
    // keeps the handles of the first build, so checks made after a reload must go through
    // `reloaded`.
    scenes.RegisterBuilder("Gameplay",
                           [this](engine::Engine& e) { reloaded = BuildMissionScene(e, m.Items(), m.sounds); });
    // One frame lets the manager start and set up mission 0, so test bodies act on a level already
    // in play.
    m.Begin();
  }
  [[nodiscard]] float Scale() { return m.t.engine.time().timeScale(); }
  [[nodiscard]] const std::string& Active() { return m.t.engine.scenes().ActiveSceneName(); }
  /// @brief Steps until a scene has loaded; the number of frames it took, or -1.
  int StepsUntilLoaded(int limit = 1000) {
    // Compares against the count at the time of the call, so a load that finished earlier is not
    // taken for the awaited one. Any scene ends the wait, so a test that cares about the target
    // must check `Active()` as well.
    const int before = m.t.engine.scenes().LoadCount();
    for (int i = 1; i <= limit; ++i) {
      m.t.engine.Step(kFrame);
      if (m.t.engine.scenes().LoadCount() != before) return i;
    }
    return -1;
  }

  // Two missions of one item each: a single delivered Key completes mission 0 and moves the index
  // to 1, which makes a later return to 0 visible.
  MissionScene m{{"Key"}, {"Doll"}};
  MissionSceneObjects reloaded;
};

TEST_F(PlayControl, PauseShowsThePanelAndFreezesTime) {
  m.s.manager->Pause();
  EXPECT_TRUE(m.s.pausePanel->ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(), 0.f);
  const double before = m.t.engine.time().time();
  m.t.Steps(30);
  EXPECT_DOUBLE_EQ(m.t.engine.time().time(), before);
}

TEST_F(PlayControl, AnAdClosedOverThePausePanelLeavesTheLevelPaused) {
  m.s.manager->Pause();
  auto& screen = services::AdScreenOf(m.t.engine);
  screen.ShowFullScreen({.network = "mediation network", .countdownSeconds = 1.f}, {});
  // The countdown of one second runs out within these 61 frames although the time scale is 0, so
  // it does not depend on scaled time. The close control is checked before use because it may be
  // null.
  m.t.Steps(61);
  ASSERT_NE(screen.CloseControl(), nullptr);
  screen.CloseControl()->Click();
  m.t.Steps(5);
  EXPECT_FALSE(m.t.engine.Suspended());
  EXPECT_FLOAT_EQ(Scale(), 0.f) << "the ad screen leaves the time scale to the game";
  EXPECT_TRUE(m.s.pausePanel->ActiveInHierarchy());
  m.s.manager->Resume();
  EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(PlayControl, ResumeRunsTimeAgainAndHidesThePanel) {
  m.s.manager->Pause();
  m.s.manager->Resume();
  EXPECT_FALSE(m.s.pausePanel->ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(PlayControl, ResumeWithoutPauseChangesNothingVisible) {
  m.s.manager->Resume();
  EXPECT_FALSE(m.s.pausePanel->ActiveSelf());
  EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(PlayControl, ResumeOverridesAnyEarlierScale) {
  m.t.engine.time().SetTimeScale(0.25f);  // nothing keeps an earlier value: the last write wins
  m.s.manager->Resume();
  EXPECT_FLOAT_EQ(Scale(), 1.f);
}

TEST_F(PlayControl, PausedLevelTakesNoDeliveries) {
  engine::SceneObject& key = m.Pick("Key");
  m.s.manager->Pause();
  m.Deliver(key);  // the frame runs, but triggers wait while time is frozen
  // Neither the accepted nor the rejected sound started, so the object was not judged at all while
  // time stood still.
  EXPECT_EQ(m.s.audio->OneShotCount(), 0u);
  EXPECT_EQ(m.s.manager->currentMissionIndex, 0);
  m.s.manager->Resume();
  // The first `Deliver` parked the key again because it was not destroyed, so this one is a new
  // entry into the zone.
  m.Deliver(key);
  EXPECT_EQ(m.s.manager->currentMissionIndex, 1);
}

TEST_F(PlayControl, HomeLoadsTheMainMenuThroughTheLoadingBar) {
  m.s.manager->Home();
  EXPECT_TRUE(m.s.loadingPanel->ActiveSelf());
  EXPECT_EQ(m.s.label->text, "0 %");
  EXPECT_EQ(StepsUntilLoaded(), 242);  // asked for in the 241st frame, built in the next
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_FALSE(MissionManager::instance);
}

TEST_F(PlayControl, PauseThenHomeFillsTheBarNormally) {
  m.s.manager->Pause();
  m.t.Steps(10);  // the last frame ran frozen: the bar's first gain is 0
  m.s.manager->Home();
  EXPECT_FLOAT_EQ(Scale(), 1.f);
  EXPECT_FLOAT_EQ(m.s.bar->fillAmount(), 0.f);
  // One frame more than the 242 of a plain `Home`, since the first frame adds nothing to the bar.
  EXPECT_EQ(StepsUntilLoaded(), 243);
  EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(PlayControl, RetryReloadsTheLevelAtMissionZero) {
  ASSERT_TRUE(m.DeliverNew("Key"));
  ASSERT_EQ(m.s.manager->currentMissionIndex, 1);
  m.s.manager->Pause();
  m.s.manager->Retry();
  EXPECT_FLOAT_EQ(Scale(), 1.f);
  ASSERT_GT(StepsUntilLoaded(), 0);
  EXPECT_EQ(Active(), "Gameplay");
  ASSERT_NE(reloaded.manager, nullptr);
  // Fails if the old manager's teardown clears an instance that the new manager has already set.
  EXPECT_EQ(MissionManager::instance.Get(), reloaded.manager);
  m.t.engine.Step(kFrame);  // already started in the loading frame; nothing changes
  EXPECT_EQ(reloaded.manager->currentMissionIndex, 0);
  EXPECT_FALSE(reloaded.manager->missions[0].items[0].collected);
  // The scene builds this door hidden, so finding it shown means the new manager has set up
  // mission 0.
  EXPECT_TRUE(reloaded.missions[0].dummyDoor->ActiveSelf());
  EXPECT_FALSE(reloaded.pausePanel->ActiveSelf());
}

TEST_F(PlayControl, DeathThenTheFailPanelsRetryButtonStartsTheLevelAgain) {
  engine::SceneObject& body = m.t.engine.CreateObject("Player");
  body.SetTag("Player");
  auto* health = body.AddComponent<PlayerHealth>();
  engine::Binding retry;
  // The binding names its component and operation as text, so the click reaches `Retry` through
  // the registered type rather than a direct C++ call.
  retry.target = &m.s.manager->sceneObject();
  retry.component = "MissionManager";
  retry.op = "Retry";
  auto* button = m.t.engine.CreateObject("RetryButton", m.s.failPanel).AddComponent<engine::Button>();
  button->onClick.push_back(retry);

  ASSERT_TRUE(m.DeliverNew("Key"));
  health->TakeDamage(100.f);
  ASSERT_TRUE(m.s.failPanel->ActiveSelf());
  m.t.engine.time().SetTimeScale(0.f);  // a full-screen ad froze time meanwhile
  m.t.engine.Step(kFrame);
  button->Click();
  // `Retry` restores the scale itself. Left at 0, the bar would gain nothing and the reload would
  // never be requested.
  EXPECT_FLOAT_EQ(Scale(), 1.f);
  ASSERT_GT(StepsUntilLoaded(), 0);
  EXPECT_EQ(Active(), "Gameplay");
  ASSERT_NE(reloaded.manager, nullptr);
  EXPECT_EQ(reloaded.manager->currentMissionIndex, 0);
  EXPECT_FALSE(reloaded.failPanel->ActiveSelf());
}

TEST_F(PlayControl, SceneButtonsCallThePlayControlByName) {
  engine::SceneObject& buttonObject = m.t.engine.CreateObject("PauseButton");
  auto* button = buttonObject.AddComponent<engine::Button>();
  engine::Binding pause;
  pause.target = &m.s.manager->sceneObject();
  pause.component = "MissionManager";
  pause.op = "Pause";
  button->onClick.push_back(pause);
  button->Click();
  EXPECT_FLOAT_EQ(Scale(), 0.f);
  // These operations are looked up but not called here; renaming one would break buttons that bind
  // to it by name.
  for (const char* op : {"Resume", "Home", "Retry", "CompleteCheck"})
    EXPECT_NE(m.s.manager->Type()->FindOp(op), nullptr) << op;
}

// Leaving the level by any route passes the manager's disable hook.
struct Route {
  const char* name;
  std::function<void(PlayControl&)> leave;
};

class PlayControlXray : public PlayControl, public ::testing::WithParamInterface<Route> {};

TEST_P(PlayControlXray, LeavingTheLevelLeavesXrayAtZero) {
  m.t.engine.prefs().SetInt("xray", 1);  // the x-ray marker was enabled in the level
  GetParam().leave(*this);
  EXPECT_TRUE(m.t.engine.prefs().HasKey("xray"));
  // The default -1 differs from the expected 0, so a missing key cannot pass for a written one.
  EXPECT_EQ(m.t.engine.prefs().GetInt("xray", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PlayControlXray,
    ::testing::Values(Route{"Home",
                            [](PlayControl& p) {
                              // `Home` merely starts the loading bar; the manager is torn down
                              // with its scene when the menu loads, so the route steps on until
                              // then.
                              p.m.s.manager->Home();
                              p.StepsUntilLoaded();
                            }},
                      Route{"Retry",
                            [](PlayControl& p) {
                              p.m.s.manager->Retry();
                              p.StepsUntilLoaded();
                            }},
                      Route{"WinSceneLoadedDirectly",
                            [](PlayControl& p) {
                              // Skips the manager's own operations and the loading bar, so the
                              // flag has to be cleared by the teardown of the manager.
                              p.m.t.engine.scenes().LoadScene("WinScene");
                              p.StepsUntilLoaded();
                            }},
                      Route{"ManagerDisabled", [](PlayControl& p) { p.m.s.manager->SetEnabled(false); }},
                      Route{"ManagerObjectHidden",
                            [](PlayControl& p) { p.m.s.manager->sceneObject().SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing 1 between two disables shows that the reset is no one-time act: the 1 survives enabling
// and the second disable turns it back to 0.
TEST_F(PlayControl, XrayIsWrittenAgainOnEveryDisable) {
  auto& prefs = m.t.engine.prefs();
  m.s.manager->SetEnabled(false);
  prefs.SetInt("xray", 1);
  m.s.manager->SetEnabled(true);
  EXPECT_EQ(prefs.GetInt("xray"), 1) << "enabling writes nothing";
  m.s.manager->SetEnabled(false);
  EXPECT_EQ(prefs.GetInt("xray"), 0);
}

}  // namespace
