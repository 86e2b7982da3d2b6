// Reward codes end to end: the overlay's control stores the code under "Reward", logs its two
// lines and dispatches to RewardedVideoAdz, which asks the scripted mediation network for a
// rewarded video (or an interstitial); the grant runs only when the reward is reported. Coin
// doubling through a watched video; a video closed early grants nothing; a later grant replaces
// an earlier one. The overlay resumes time, has a close control and hides itself after its
// loading time of real time, which stands still while a full-screen ad suspends the game.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PlacementAds.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PlayerWallet.h"
#include "game/placements/RewardedLoadingAds.h"
#include "game/placements/RewardedVideoAdz.h"
#include "platform/engine/FrameOverlay.h"
#include "platform/engine/Prefs.h"

namespace {

using placement_test::PlacementAds;
using placement_test::R;
using testing::ElementsAre;
using testing_support::kFrame;

// The main menu's parts the rewards touch: the menu, its wallet, the rewards component and the
// overlay (hidden until the menu's AdsCalling shows it).
constexpr const char* kMenuText = R"({"objects": [
    {"name": "Menu", "components": [{"type": "MenuManager", "LoadingAds": {"ref": "Overlay"}}]},
    {"name": "Wallet", "components": [{"type": "PlayerWallet"}]},
    {"name": "Rewards", "components": [{"type": "RewardedVideoAdz"}]},
    {"name": "Overlay", "active": false, "components": [{"type": "RewardedLoadingAds"}]}]})";

struct RewardMenu : PlacementAds {
  /// @brief The manager started with interstitials on, the menu with `coins` in the wallet,
  /// both full-screen formats ready, the overlay open.
  explicit RewardMenu(int coins = 150) {
    Start({"AdInter"});
    engine.prefs().SetInt("Coin", coins);
    Attach(kMenuText);
    Steps(1);
    FullScreenReady();
    MenuManager::instance->AdsCalling();
    log->Clear();
  }
  [[nodiscard]] RewardedLoadingAds& Overlay() const { return *RewardedLoadingAds::ins.Get(); }
  [[nodiscard]] int Coins() const { return engine.FindObjectOfType<PlayerWallet>()->coins; }
  /// @brief How often `message` was logged at `level`.
  [[nodiscard]] int Logged(engine::LogLevel level, const std::string& message) const {
    int n = 0;
    for (const auto& e : log->Entries()) n += e.level == level && e.message == message;
    return n;
  }
};

enum class Asks { Rewarded, Interstitial, Nothing };

struct CodeCase {
  const char* name;
  friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
  int code;
  Asks asks;
  const char* grantLine;  // logged once the grant runs; null: the grant logs nothing
  engine::LogLevel level;
  bool grantsAtOnce;  // granted at the request, without waiting for the ad
};

class RewardCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(RewardCodes, AreStoredLoggedAndDispatchedAndGrantOnlyOnTheReward) {
  const CodeCase& c = GetParam();
  RewardMenu a;
  a.Overlay().setvalue(c.code);
  EXPECT_EQ(a.engine.prefs().GetInt("Reward", -12345), c.code);
  EXPECT_EQ(a.Overlay().chkreward, c.code);
  EXPECT_EQ(a.RewardedShows(), c.asks == Asks::Rewarded ? 1 : 0);
  EXPECT_EQ(a.MediationInterstitials(), c.asks == Asks::Interstitial ? 1 : 0);
  const int before = c.grantsAtOnce ? 1 : 0;
  if (c.grantLine) {
    EXPECT_EQ(a.Logged(c.level, c.grantLine), before) << "before the reward";
  }
  // The two lines frame the request, whatever it was.
  std::vector<std::string> lines = a.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "rewardcall");
  EXPECT_EQ(lines.back(), "adcallllReward");
  if (c.asks == Asks::Rewarded) {
    a.FinishVideo(true);
    if (c.grantLine) {
      EXPECT_EQ(a.Logged(c.level, c.grantLine), 1) << "after the reward";
    }
  }
  // Only coin doubling changes the balance.
  EXPECT_EQ(a.Coins(), c.code == 15 && c.asks == Asks::Rewarded ? 300 : 150);
}

using L = engine::LogLevel;

const CodeCase kCodes[] = {
    {"Customize", 0, Asks::Rewarded, "Reward Game", L::Warning, false},
    {"Pet", 3, Asks::Interstitial, "Reward Game1", L::Warning, true},
    {"SpinWheel", 7, Asks::Rewarded, "Reward: Spin Wheel", L::Info, false},
    {"Wheel", 8, Asks::Rewarded, "Reward: Spin Wheel", L::Info, false},
    {"CoinDoubling", 15, Asks::Rewarded, " Coins multiplied x2, new balance: 300", L::Info, false},
    {"CharacterSelect", 17, Asks::Rewarded, "Reward Game1", L::Warning, false},
    {"Money2k", 18, Asks::Rewarded, "Reward Game1", L::Warning, false},
    {"MoneyAmount", 19, Asks::Rewarded, nullptr, L::Info, false},
    {"Revive", 20, Asks::Rewarded, nullptr, L::Info, false},
    {"Evolution50", 21, Asks::Interstitial, nullptr, L::Info, false},
    {"UnknownFive", 5, Asks::Nothing, nullptr, L::Info, false},
    {"UnknownNegative", -1, Asks::Nothing, nullptr, L::Info, false},
    {"UnknownAboveTheTable", 22, Asks::Nothing, nullptr, L::Info, false},
};

INSTANTIATE_TEST_SUITE_P(Rewards, RewardCodes, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rewards, CoinDoublingSavesTheDoubledBalanceAndResumesTime) {
  RewardMenu a;
  a.Overlay().setvalue(15);
  a.engine.time().SetTimeScale(0.f);  // e.g. frozen while the video was up
  a.FinishVideo(true);
  EXPECT_EQ(a.Coins(), 300);
  EXPECT_EQ(a.engine.prefs().GetInt("Coin", 0), 300);
  EXPECT_EQ(a.engine.time().timeScale(), 1.f);
}

TEST(Rewards, AVideoClosedEarlyGrantsNothing) {
  RewardMenu a;
  a.Overlay().setvalue(15);
  a.FinishVideo(false);
  EXPECT_EQ(a.Coins(), 150);
  EXPECT_EQ(a.engine.prefs().GetInt("Coin", 0), 150);
}

TEST(Rewards, ALaterGrantReplacesAnEarlierOne) {
  RewardMenu a;
  a.Overlay().setvalue(0);  // customise, closed without the reward
  a.FinishVideo(false);
  a.FullScreenReady();
  a.Overlay().setvalue(15);
  a.FinishVideo(true);
  EXPECT_EQ(a.Coins(), 300);
  EXPECT_EQ(a.Logged(L::Warning, "Reward Game"), 0);
}

TEST(Rewards, ARequestThatFindsNoVideoLeavesTheStoredGrant) {
  RewardMenu a;
  a.Overlay().setvalue(15);
  // The video on screen is no longer ready: the next request gets the no-ad notice and stores
  // nothing, so the reward of the video on screen still doubles the coins.
  a.Overlay().setvalue(0);
  EXPECT_EQ(a.RewardedShows(), 1);
  EXPECT_TRUE(a.M().NoAdLoaded->ActiveSelf());
  a.FinishVideo(true);
  EXPECT_EQ(a.Coins(), 300);
  EXPECT_EQ(a.Logged(L::Warning, "Reward Game"), 0);
}

TEST(Rewards, WithoutALiveMenuTheCoinRewardChangesNothing) {
  RewardMenu a;
  a.Overlay().setvalue(15);
  a.engine.Destroy(a.engine.Find("Menu"));
  a.Steps(1);
  a.FinishVideo(true);
  EXPECT_EQ(a.Coins(), 150);
  EXPECT_EQ(a.engine.prefs().GetInt("Coin", 0), 150);
}

TEST(Rewards, OfflineEveryCodeAsksForNothing) {
  RewardMenu a;
  a.Reach(R::NotReachable);
  for (int code : {0, 3, 7, 8, 15, 17, 18, 19, 20, 21}) a.Overlay().setvalue(code);
  EXPECT_TRUE(a.s.mediation().Calls().empty());
  EXPECT_EQ(a.log->Count("rewardcall"), 10);
  EXPECT_EQ(a.log->Count("adcallllReward"), 10);
  EXPECT_FALSE(a.M().NoAdLoaded->ActiveSelf());  // not even the no-ad notice
  EXPECT_EQ(a.log->Count("Reward Game1"), 0);    // the pet reward needs the network too
}

TEST(Rewards, WithoutTheRewardsComponentCodesAreOnlyLogged) {
  RewardMenu a;
  a.engine.Destroy(a.engine.Find("Rewards"));
  a.Steps(1);
  a.log->Clear();
  a.Overlay().setvalue(15);
  EXPECT_THAT(a.Lines(), ElementsAre("rewardcall", "adcallllReward"));
  EXPECT_TRUE(a.s.mediation().Calls().empty());
  EXPECT_EQ(a.engine.prefs().GetInt("Reward", 0), 15);
}

TEST(Rewards, UpdateprefDispatchesTheStoredCode) {
  RewardMenu a;
  a.engine.prefs().SetInt("Reward", 15);
  a.Overlay().updatepref();
  EXPECT_EQ(a.RewardedShows(), 1);
  EXPECT_THAT(a.Lines().back(), "adcallllReward");
  EXPECT_EQ(a.log->Count("rewardcall"), 0);
}

TEST(Rewards, RewardshowstartDoesNothing) {
  RewardMenu a;
  a.Overlay().rewardshowstart();
  EXPECT_TRUE(a.s.mediation().Calls().empty());
  EXPECT_TRUE(a.Lines().empty());
  EXPECT_TRUE(a.Overlay().sceneObject().ActiveSelf());
}

// --- The overlay ----------------------------------------------------------------------------

TEST(RewardOverlay, OpeningItResumesTime) {
  RewardMenu a;
  a.Overlay().CloseOverlay();
  a.engine.time().SetTimeScale(0.f);
  MenuManager::instance->AdsCalling();
  EXPECT_EQ(a.engine.time().timeScale(), 1.f);
  EXPECT_TRUE(a.Overlay().sceneObject().ActiveSelf());
}

TEST(RewardOverlay, TheCloseControlHidesIt) {
  RewardMenu a;
  a.Overlay().CloseOverlay();
  EXPECT_FALSE(a.engine.Find("Overlay"));
}

// Frames of real time the overlay stays up after it opens, at the given time scale.
int FramesShown(RewardMenu& a, float timeScale) {
  a.engine.time().SetTimeScale(timeScale);
  for (int frame = 1; frame <= 2000; ++frame) {
    a.Steps(1);
    if (!a.Overlay().sceneObject().ActiveSelf()) return frame;
  }
  return -1;
}

TEST(RewardOverlay, HidesItselfAfterItsLoadingTimeOfRealTimeEvenWhenFrozen) {
  for (const float scale : {1.f, 0.f}) {
    RewardMenu a;
    const int frames = FramesShown(a, scale);
    EXPECT_NEAR(frames * kFrame, 9.f, 2 * kFrame) << "time scale " << scale;
    EXPECT_EQ(a.engine.time().timeScale(), scale);  // hiding does not touch the time scale
  }
}

TEST(RewardOverlay, EachOpeningGetsTheWholeLoadingTime) {
  RewardMenu a;
  a.Steps(static_cast<int>(5.f / kFrame));
  a.Overlay().CloseOverlay();
  MenuManager::instance->AdsCalling();
  EXPECT_NEAR(FramesShown(a, 1.f) * kFrame, 9.f, 2 * kFrame);
}

// Stands in for a full-screen ad: suspends the game while `up`.
struct AdCurtain final : engine::FrameOverlay {
  bool up = false;
  void OverlayUpdate(float) override {}
  [[nodiscard]] bool SuspendsGame() const override { return up; }
};

TEST(RewardOverlay, TimeUnderAFullScreenAdDoesNotCount) {
  RewardMenu a;
  auto curtain = std::make_shared<AdCurtain>();
  a.engine.SetOverlay(curtain);
  a.Steps(static_cast<int>(4.f / kFrame));
  curtain->up = true;
  a.Steps(static_cast<int>(30.f / kFrame));
  EXPECT_TRUE(a.Overlay().sceneObject().ActiveSelf());
  curtain->up = false;
  EXPECT_NEAR(FramesShown(a, 1.f) * kFrame, 5.f, 3 * kFrame);
}

TEST(RewardOverlay, ItsSliderShowsTheLoadingTimeGoneBy) {
  PlacementAds a;
  a.Start();
  a.Attach(R"({"objects": [{"name": "Overlay", "active": false, "components": [
      {"type": "RewardedLoadingAds", "loadingSlider": {"ref": "Overlay/Bar", "component": "Slider"},
       "loadingText": {"ref": "Overlay/Text", "component": "Text"}, "loadingTime": 4}],
      "children": [{"name": "Bar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10}]},
                   {"name": "Text", "components": [{"type": "Text"}]}]}]})");
  engine::SceneObject* overlay = nullptr;
  for (engine::SceneObject* root : a.engine.RootObjects())
    if (root->Name() == "Overlay") overlay = root;
  ASSERT_NE(overlay, nullptr);
  overlay->SetActive(true);
  a.Steps(1);   // started
  a.Steps(61);  // a little over a quarter of the loading time
  const auto* slider = overlay->Find("Bar")->GetComponent<engine::Slider>();
  EXPECT_NEAR(slider->value(), 2.5f, 0.1f);
  EXPECT_EQ(overlay->Find("Text")->GetComponent<engine::Text>()->text, "25%");
}

}  // namespace
