// The ad manager against the simulated networks on the real engine, as in a run: the remote
// document served over HTTP switches the formats on, the networks start and load, and the
// manager's shows go up on the ad screen. An interstitial closed over a paused game leaves it
// paused and reports its revenue as configured; a rewarded video grants only when watched to
// the end. (Suite named for the thread label: the fetch runs on the HTTP client's worker.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <chrono>

#include "game/GameTypes.h"
#include "game/ads/Ads_Manager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreen.h"
#include "platform/services/simulated/SimulatedServices.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TestHttpServer.h"

namespace {

using testing_support::kFrame;

constexpr const char* kBoot = R"({"objects": [
    {"name": "Ads", "components": [{"type": "Ads_Manager", "remoteSetting": {"ref": "Remote"}}]},
    {"name": "Remote", "components": [{"type": "RemoteConfigurationSetting", "adsManager": {"ref": "Ads"}}]},
    {"name": "Analytics", "components": [{"type": "FirebaseManager"}]}]})";

// Boot's three components on the simulated services, with every load filling in one second.
struct SimulatedRun {
  SimulatedRun() : engine(Config(dir.path)) {
    engine.log().AddSink(log);
    engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.device().OverrideSystemMemoryMB(4096);
    server.Serve("/doc.json", 200, R"({"AdInter": true, "AdAppopen": true})");
    server.Start();
    engine::Settings& s = engine.settings();
    s.SetString("remoteConfig.url", server.Url("/doc.json"));
    for (const char* format : {"interstitial", "rewarded", "appOpen"}) {
      const std::string p = std::string("simulation.mediation.") + format;
      s.SetDouble(p + ".fillRate", 1.0);
      s.SetFloat(p + ".loadLatencyMinSeconds", 1.f);
      s.SetFloat(p + ".loadLatencyMaxSeconds", 1.f);
      s.SetFloat(p + ".countdownSeconds", 2.f);
    }
    s.SetFloat("simulation.mediation.rewarded.skipAfterSeconds", 1.f);
    s.SetDouble("simulation.mediation.interstitial.revenue", 0.0125);
    sim = std::make_unique<services::SimulatedServices>(engine);
    sim->log().AddSink(lines);
    engine::StagedScene staged;
    std::string error;
    EXPECT_TRUE(engine::StageSceneText(engine, kBoot, "Boot.json", staged, error)) << error;
    engine.AttachStaged(std::move(staged));
  }
  static engine::EngineConfig Config(const std::filesystem::path& dataDir) {
    engine::EngineConfig cfg = testing_support::TestConfig(RegisterGameTypes);
    cfg.dataDir = dataDir;
    cfg.seed = 3;
    return cfg;
  }
  /// Runs frames until `text` is in the service log; the fetch is real HTTP on a worker thread,
  /// so frames give it a moment of real time each (a generous limit, not a measure of speed).
  bool StepsUntil(const std::string& text, int limit = 10000) {
    for (int i = 0; i < limit; ++i) {
      engine.Step(kFrame);
      if (lines->Contains(text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  services::AdScreen& screen() { return services::AdScreenOf(engine); }
  /// Steps until the ad up shows its close control (the skip control first, for a rewarded
  /// video, when `early`), then presses it.
  void Close(bool early = true) {
    for (int i = 0; i < 1000 && !(screen().CloseControl() && (early || screen().WatchedToEnd())); ++i)
      engine.Step(kFrame);
    ASSERT_NE(screen().CloseControl(), nullptr);
    screen().CloseControl()->Click();
  }

  testing_support::TempDir dir;
  testing_support::TestHttpServer server;
  engine::Engine engine;
  std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
  std::shared_ptr<services::MemoryServiceLogSink> lines = std::make_shared<services::MemoryServiceLogSink>();
  std::unique_ptr<services::SimulatedServices> sim;
};

TEST(SimulatedAdsThreadTest, AnInterstitialClosedOverAPausedGameLeavesItPausedAndReportsItsRevenue) {
  SimulatedRun r;
  ASSERT_TRUE(r.StepsUntil("note mediation interstitial.loaded")) << "the document switched it on";
  r.Steps(2);
  r.engine.time().SetTimeScale(0.f);  // the pause panel
  ASSERT_TRUE(Ads_Manager::instance);
  Ads_Manager::instance->ShowInterstitial();
  r.Steps(3);
  ASSERT_TRUE(r.screen().FullScreenUp());
  r.Close();
  r.Steps(5);
  EXPECT_FALSE(r.engine.Suspended());
  EXPECT_EQ(r.engine.time().timeScale(), 0.f) << "still paused";
  EXPECT_TRUE(r.lines->Contains("call analytics LogEvent ad_impression ad_platform=AppLovin ad_source=SimulatedExchange "
                                "ad_unit_name=0000000000000101 ad_format=INTER value=0.0125 currency=USD"));
  EXPECT_TRUE(r.lines->Contains("call mediation LoadInterstitial")) << "the next one is asked for";
}

TEST(SimulatedAdsThreadTest, ARewardedVideoGrantsOnlyWhenWatchedToTheEnd) {
  for (const bool watched : {false, true}) {
    SimulatedRun r;
    ASSERT_TRUE(r.StepsUntil("note mediation rewarded.loaded"));
    r.Steps(2);
    int grants = 0;
    ASSERT_TRUE(Ads_Manager::instance);
    Ads_Manager::instance->ShowRewardedVideo([&] { ++grants; });
    r.Steps(3);
    ASSERT_TRUE(r.screen().FullScreenUp());
    r.Close(!watched);
    r.Steps(5);
    EXPECT_EQ(grants, watched ? 1 : 0) << (watched ? "watched to the end" : "closed early");
  }
}

}  // namespace
