// The placements of the shipped scenes, played through: Boot's real ad manager against the
// scripted networks, then the real Gameplay and MainMenu scenes. The pause and fail panels ask
// for an interstitial when shown; the menu's coin button opens the reward overlay, whose watch
// control asks for the coin-doubling video; the level's ad break shows a panel whose buttons
// end it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/GameTypes.h"
#include "game/ads/Ads_Manager.h"
#include "game/frontend/PlayerWallet.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/placements/InapLoop.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"
#include "platform/services/scripted/ScriptedServices.h"
#include "support/TestEngine.h"

namespace {

using testing_support::kFrame;
using Format = services::MediationAdFormat;

engine::EngineConfig ShippedConfig() {
  engine::EngineConfig cfg;
  cfg.modules.push_back(RegisterGameTypes);
  return cfg;
}

// The engine t is declared before s because s is built from t.engine; members are constructed in
// declaration order and destroyed in reverse, so swapping them would hand s an engine that does
// not exist yet.
struct ShippedPlacements : ::testing::Test {
  testing_support::TestEngine t{{}, ShippedConfig(), true};
  services::ScriptedServices s{t.engine};

  /// @brief Boot, the fetch completed with `switches` on, the networks started, both
  /// full-screen formats ready; then `scene`.
  void Play(const std::string& scene, std::initializer_list<const char*> switches) {
    // Reachability is set before Boot loads, so the manager starts online; a test that wants to be
    // offline has to override it after Play returns.
    t.engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    t.engine.scenes().LoadScene("Boot");
    t.Steps(2);
    s.initializer().Succeed();
    t.Steps(1);
    // The switches are set before the fetch is reported complete, so whatever reads them on
    // completion already finds the chosen values.
    for (const char* name : switches) s.remoteConfig().SetValue(name, true);
    s.remoteConfig().FireFetchCompleted(services::ConfigOrigin::Remote);
    t.Steps(1);
    s.mediation().FireStarted();
    t.Steps(1);
    // Ready goes through M(), so it can run only once Boot has created the manager; running it
    // before the scene loads means a placement enabled during loading already finds both ads
    // ready.
    Ready();
    t.engine.scenes().LoadScene(scene);
    t.Steps(2);
    // A failed ASSERT leaves only Play, not the calling test, which then carries on in the wrong
    // scene.
    ASSERT_EQ(t.engine.scenes().ActiveSceneName(), scene);
    // Drops the calls recorded during boot and scene loading, so the counts in the tests start
    // from zero.
    s.mediation().ClearCalls();
  }
  void Ready() {
    s.mediation().SetReady(Format::Interstitial, M().LovinInterstitial, true);
    s.mediation().SetReady(Format::Rewarded, M().LovinRewarded, true);
  }
  // Dereferences the instance unchecked, so it is valid only after Boot has loaded; the tests also
  // use it after the scene change, so the manager has to outlive Boot.
  [[nodiscard]] Ads_Manager& M() const { return *Ads_Manager::instance.Get(); }
  [[nodiscard]] int Interstitials() const {
    return s.mediation().CallCount("ShowInterstitial " + M().LovinInterstitial);
  }
  // Find does not return hidden objects, which the EXPECT_FALSE checks below rely on, so clicking
  // a button on a closed panel fails here instead of passing unnoticed.
  void Click(const std::string& path) {
    engine::SceneObject* o = t.engine.Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Click();
    t.Steps(1);
  }
};

TEST_F(ShippedPlacements, ThePauseButtonShowsThePausePanelAndItsInterstitial) {
  Play("Gameplay", {"AdInter", "IsPauesAds"});
  Click("HUD/PauseButton");
  ASSERT_TRUE(t.engine.Find("HUD/PausePanel"));
  EXPECT_EQ(Interstitials(), 1);
  // The ad's close leaves the game paused behind it.
  s.mediation().FireHidden(Format::Interstitial, M().LovinInterstitial);
  t.Steps(2);
  EXPECT_EQ(t.engine.time().timeScale(), 0.f);
}

TEST_F(ShippedPlacements, ThePausePanelAsksNothingWithItsRemoteSwitchOff) {
  // AdInter is on and so is the fail row's switch, so a zero count shows that the pause row obeys
  // its own switch and not a neighbour's.
  Play("Gameplay", {"AdInter", "IsFailAds"});
  Click("HUD/PauseButton");
  ASSERT_TRUE(t.engine.Find("HUD/PausePanel"));
  EXPECT_EQ(Interstitials(), 0);
}

TEST_F(ShippedPlacements, DeathShowsTheFailPanelAndItsInterstitial) {
  Play("Gameplay", {"AdInter", "IsFailAds"});
  t.engine.FindObjectOfType<PlayerHealth>()->TakeDamage(1000.f);
  t.Steps(1);
  ASSERT_TRUE(t.engine.Find("HUD/FailPanel"));
  EXPECT_EQ(Interstitials(), 1);
}

TEST_F(ShippedPlacements, TheMenusCoinButtonDoublesTheCoinsOnlyThroughAWatchedVideo) {
  // Stored before Play so that the wallet starts at 150 when the menu loads.
  t.engine.prefs().SetInt("Coin", 150);
  Play("MainMenu", {"AdInter"});
  const PlayerWallet* wallet = t.engine.FindObjectOfType<PlayerWallet>();
  Click("Canvas/MainMenuPanel/DoubleCoinsButton");
  ASSERT_TRUE(t.engine.Find("Canvas/LoadingAds"));
  EXPECT_EQ(wallet->coins, 150);  // the button alone gives nothing
  Click("Canvas/LoadingAds/WatchButton");
  EXPECT_EQ(s.mediation().CallCount("ShowRewardedAd " + M().LovinRewarded), 1);
  // 15 is the coin-doubling code; the overlay stores it before the ad has paid out.
  EXPECT_EQ(t.engine.prefs().GetInt("Reward", 0), 15);
  // The reward is reported before the close, and it is what turns 150 into 300; a close alone
  // would grant nothing.
  s.mediation().FireRewardReceived(M().LovinRewarded, {"coins", 2});
  s.mediation().FireHidden(Format::Rewarded, M().LovinRewarded);
  t.Steps(2);
  EXPECT_EQ(wallet->coins, 300);
  EXPECT_EQ(t.engine.prefs().GetInt("Coin", 0), 300);
  ASSERT_TRUE(t.engine.Find("Canvas/Coins"));
  // "Coins doubled!" goes by itself.
  t.Steps(static_cast<int>(4.f / kFrame));
  EXPECT_FALSE(t.engine.Find("Canvas/Coins"));
}

TEST_F(ShippedPlacements, TheRewardOverlayClosesAndOfflineItGoesByItself) {
  Play("MainMenu", {"AdInter"});
  Click("Canvas/MainMenuPanel/DoubleCoinsButton");
  Click("Canvas/LoadingAds/CloseButton");
  EXPECT_FALSE(t.engine.Find("Canvas/LoadingAds"));
  t.engine.device().OverrideReachability(engine::NetworkReachability::NotReachable);
  Click("Canvas/MainMenuPanel/DoubleCoinsButton");
  Click("Canvas/LoadingAds/WatchButton");
  // Covers the whole test since Play, including the first opening and closing of the overlay.
  EXPECT_TRUE(s.mediation().Calls().empty());
  // Slightly more than the 9 s the overlay stays up by default.
  t.Steps(static_cast<int>(9.5f / kFrame));
  EXPECT_FALSE(t.engine.Find("Canvas/LoadingAds"));
}

TEST_F(ShippedPlacements, TheLevelsAdBreakComesAfterAMinuteAndEitherButtonEndsIt) {
  Play("Gameplay", {"AdInter", "IsOtherAds"});
  const InapLoop* loop = t.engine.FindObjectOfType<InapLoop>();
  ASSERT_NE(loop, nullptr);
  ASSERT_GE(loop->inappanels.size(), 2u);
  for (const char* button : {"GoOnButton", "AdButton"}) {
    // Counts from zero for each button, as the second round waits for a new break; the 70 s cap
    // leaves a margin over the minute and keeps a missing break from hanging the test.
    int frames = 0;
    while (!loop->stop && frames < static_cast<int>(70.f / kFrame)) t.Steps(1), ++frames;
    ASSERT_TRUE(loop->stop) << "no break within 70 s";
    // The freeze and the panel are checked 1.5 s after stop is set, not on the same frame.
    t.Steps(static_cast<int>(1.5f / kFrame));
    EXPECT_EQ(t.engine.time().timeScale(), 0.f);
    // Fetched before the click, so the checks afterwards look at the panel that was showing even
    // if currentpanel moves on.
    const engine::SceneObject* panel = loop->inappanels[static_cast<std::size_t>(loop->currentpanel)].Get();
    ASSERT_NE(panel, nullptr);
    // Taken with the panel already up, so the difference counts only what the click asks for: 0
    // for GoOnButton, 1 for AdButton.
    const int before = Interstitials();
    Click("HUD/AdBreak/" + panel->Name() + "/" + button);
    EXPECT_FALSE(loop->stop);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(t.engine.time().timeScale(), 1.f);
    EXPECT_EQ(Interstitials() - before, std::string(button) == "AdButton" ? 1 : 0) << button;
    s.mediation().FireHidden(Format::Interstitial, M().LovinInterstitial);
    t.Steps(2);
    // A shown ad stops being ready, so both formats are made ready again for the next round.
    Ready();
  }
}

}  // namespace
