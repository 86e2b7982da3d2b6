// The mediation network's full-screen formats: each show's tests (reachability, switches,
// readiness) and what it asks for on the way (the app-open request first, the direct
// interstitial as fallback through the live remote configuration); the back-off of failed
// loads with at most one retry pending; the rewarded video's grant step and the no-ad notice;
// what a close does to the app-open skip flag; the app-open ad's first-open rule; the time scale
// left as found; handlers registered once per run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MediationAds.h"

namespace {

using ads_test::Error;
using ads_test::Format;
using ads_test::MediationAds;
using ads_test::R;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing_support::kFrame;

// Shared by the load-failure tests. Its code's name, NoFill, is the ending the back-off test
// expects on the failure line.
const services::MediationErrorInfo kNoFill = Error(services::MediationErrorCode::NoFill);

// Tells whether the no-ad notice is on screen; the boot text starts it inactive. `EXPECT_NE` does
// not stop the test, so the null check in the return keeps a missing notice from being
// dereferenced.
bool NoticeOn(const MediationAds& a) {
  const engine::SceneObject* notice = a.M().NoAdLoaded.Get();
  EXPECT_NE(notice, nullptr);
  return notice && notice->ActiveSelf();
}

// --- Back-off ------------------------------------------------------------------------------

struct BackOffCase {
  const char* name;
  friend void PrintTo(const BackOffCase& c, std::ostream* os) { *os << c.name; }
  Format format;
  const char* loadCall;
  // A pointer to the format's retry counter in the manager, so that one test body can read either
  // counter as `a.M().*c.counter`.
  std::int32_t Ads_Manager::*counter;
  const char* failureLine;
};

// Runs the same back-off rules for both formats that retry. The failures are fired with the id
// "unit" instead of the manager's own, which works because the handlers go by the format's event
// and not by the id.
class BackOff : public ::testing::TestWithParam<BackOffCase> {
 protected:
  /// Fires one load failure and returns the seconds until the reload is asked for (-1: none
  /// within 100 s).
  static float FailAndTimeTheRetry(MediationAds& a, const BackOffCase& c) {
    // Clearing the calls first makes the next load call found in the loop the retry of this
    // failure and not an earlier one.
    a.s.mediation().ClearCalls();
    a.s.mediation().FireLoadFailed(c.format, "unit", kNoFill);
    a.Deliver();
    // Counting starts after `Deliver`, which has already stepped a frame, so the result can be
    // slightly short of the real delay. The callers allow two frames of difference for this.
    for (int frame = 1; frame <= 6000; ++frame) {
      a.Steps(1);
      if (a.s.mediation().CallCount(c.loadCall) > 0) return static_cast<float>(frame) * kFrame;
    }
    return -1.f;
  }
};

// The helper returns once the retry has asked for its load, so the seven failures never overlap.
// The sixth and seventh both wait 64 seconds while the counter goes on to 7: the delay is capped,
// the counter is not. A successful load sets the counter to 0, and the next failure waits 2
// seconds again.
TEST_P(BackOff, DoublesFromTwoSecondsToSixtyFourAndStartsAgainAfterASuccess) {
  const BackOffCase& c = GetParam();
  MediationAds a;
  a.Start({"AdInter"});
  const float expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (int n = 0; n < 7; ++n) {
    EXPECT_NEAR(FailAndTimeTheRetry(a, c), expected[n], 2 * kFrame) << "failure " << n + 1;
    EXPECT_EQ(a.M().*c.counter, n + 1);
  }
  EXPECT_EQ(a.log->Count(std::string(c.failureLine) + "NoFill"), 7);
  a.s.mediation().FireLoaded(c.format, "unit");
  a.Deliver();
  EXPECT_EQ(a.M().*c.counter, 0);
  EXPECT_NEAR(FailAndTimeTheRetry(a, c), 2.f, 2 * kFrame);
}

// The first failure plans a retry at 2 seconds. The second comes at about 1 second, raises the
// counter to 2 and plans one 4 seconds later, at about 5. If the earlier one stayed pending as
// well, the 20 seconds that follow would hold two loads instead of one.
TEST_P(BackOff, KeepsAtMostOneRetryPending) {
  const BackOffCase& c = GetParam();
  MediationAds a;
  a.Start({"AdInter"});
  // A failure, then a second failure (of a load asked for meanwhile) before the retry fires.
  a.s.mediation().FireLoadFailed(c.format, "unit", kNoFill);
  a.Deliver();
  a.Seconds(1.f);
  a.s.mediation().FireLoadFailed(c.format, "unit", kNoFill);
  a.Deliver();
  EXPECT_EQ(a.M().*c.counter, 2);
  a.s.mediation().ClearCalls();
  a.Seconds(20.f);
  EXPECT_EQ(a.s.mediation().CallCount(c.loadCall), 1);
}

// The retry comes due while the device is offline, does nothing and plans no successor, so coming
// back online does not bring the load back by itself. Waiting 200 seconds on both sides is far
// more than the longest delay of 64.
TEST_P(BackOff, ARetryWhileOfflineLoadsAndSchedulesNothing) {
  const BackOffCase& c = GetParam();
  MediationAds a;
  a.Start({"AdInter"});
  a.s.mediation().FireLoadFailed(c.format, "unit", kNoFill);
  a.Deliver();
  a.Reach(R::NotReachable);
  a.Seconds(200.f);
  EXPECT_EQ(a.s.mediation().CallCount(c.loadCall), 0);
  a.Reach(R::ReachableViaLocalAreaNetwork);
  a.Seconds(200.f);
  EXPECT_EQ(a.s.mediation().CallCount(c.loadCall), 0);
}

// `loadCall` is the network call that counts as a retry, and `failureLine` is the log text up to
// the code's name, which the test appends. Both rows run with AdInter on, because an interstitial
// retry loads nothing without it.
const BackOffCase kBackOff[] = {
    {"Interstitial", Format::Interstitial, "LoadInterstitial", &Ads_Manager::interstitialRetryAttempt,
     "Interstitial failed to load with error code: "},
    {"Rewarded", Format::Rewarded, "LoadRewardedAd", &Ads_Manager::rewardedRetryAttempt,
     "Rewarded ad failed to load with error code: "},
};

INSTANTIATE_TEST_SUITE_P(MediationFullScreen, BackOff, ::testing::ValuesIn(kBackOff),
                         [](const auto& info) { return std::string(info.param.name); });

// The argument is the number of failures in a row, counted from 1, and the delay is 2 to that
// power up to the sixth: 3 gives 8 seconds, 6 gives 64. The value 1000 checks that a long run of
// failures stays at 64 rather than overflowing.
TEST(MediationFullScreen, TheRetryDelayTable) {
  const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(Ads_Manager::RetryDelaySeconds(n), expected[n - 1]) << n;
  EXPECT_EQ(Ads_Manager::RetryDelaySeconds(1000), 64.f);
}

// The switch is read when the retry fires, not when it is planned: it goes off after the failure,
// and the 3 seconds cover the 2-second delay.
TEST(MediationFullScreen, AnInterstitialRetryWithTheSwitchOffLoadsNothing) {
  MediationAds a;
  a.Start({"AdInter"});
  a.s.mediation().FireLoadFailed(Format::Interstitial, "unit", kNoFill);
  a.Deliver();
  a.Switch("AdInter", false);
  a.Seconds(3.f);
  EXPECT_EQ(a.s.mediation().CallCount("LoadInterstitial"), 0);
}

// --- Interstitial show ----------------------------------------------------------------------

struct InterCase {
  const char* name;
  friend void PrintTo(const InterCase& c, std::ostream* os) { *os << c.name; }
  R reach;
  std::vector<const char*> switches;
  bool ready;
  // False clears the static `instance` pointer while the component itself stays in the scene.
  bool remoteInstance;
  std::vector<std::string> lines;
  std::vector<std::string> calls;  // "<unit>" for the interstitial's ad unit
  bool skipNextAppOpen;
};

class InterstitialShow : public ::testing::TestWithParam<InterCase> {};

// Compares the whole log and the whole call list, so a row also fixes the order of the steps and
// proves that nothing else happened.
TEST_P(InterstitialShow, TestsAsksAndFallsBack) {
  const InterCase& c = GetParam();
  MediationAds a;
  a.Start();
  for (const char* name : c.switches) a.Switch(name, true);
  const std::string unit = a.M().LovinInterstitial;
  a.s.mediation().SetReady(Format::Interstitial, unit, c.ready);
  // The manager still reads AdInter through its own reference to the settings component, so the
  // show goes ahead. Just the fallback to the direct interstitial looks at the static pointer, and
  // it must cope with null.
  if (!c.remoteInstance) RemoteConfigurationSetting::instance = nullptr;
  a.Reach(c.reach);
  a.M().ShowInterstitial();
  std::vector<std::string> calls;
  for (std::string call : c.calls) calls.push_back(call.replace(call.find("<unit>"), 6, unit));
  EXPECT_THAT(a.Lines(), ElementsAreArray(c.lines));
  EXPECT_THAT(a.s.mediation().Calls(), ElementsAreArray(calls));
  EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.skipNextAppOpen);
}

// These three lists are shared by several rows. The readiness question is recorded together with
// its answer, so an interstitial that is not ready leaves a "-> false" call followed by a load.
const std::vector<std::string> kShown = {"Inters AppLovin Show Call", "Inters AppLovin Will Display"};
const std::vector<std::string> kShownCalls = {"IsInterstitialReady <unit> -> true", "ShowInterstitial <unit>"};
const std::vector<std::string> kNotLoadedCalls = {"IsInterstitialReady <unit> -> false", "LoadInterstitial <unit>"};

// Being offline or switched off ends the call before the app-open request, so those rows log
// nothing. After that the app-open request comes first, then the readiness test. The direct
// interstitial is asked for when three things hold: not ready, the ConvterMaxAdToAdmobAd switch
// on, and a live settings instance. The skip flag is set when the interstitial is really shown,
// not when it is merely asked for.
const InterCase kInter[] = {
    {"ReadyOverLan", R::ReachableViaLocalAreaNetwork, {"AdInter"}, true, true, kShown, kShownCalls, true},
    {"ReadyOverCarrierData", R::ReachableViaCarrierDataNetwork, {"AdInter"}, true, true, kShown, kShownCalls, true},
    {"OfflineDropsItSilently", R::NotReachable, {"AdInter", "OpenAdBeforeInter"}, true, true, {}, {}, false},
    {"SwitchedOffDropsItSilently",
     R::ReachableViaLocalAreaNetwork,
     {"OpenAdBeforeInter", "ConvterMaxAdToAdmobAd"},
     true,
     true,
     {},
     {},
     false},
    {"AppOpenRequestFirst",
     R::ReachableViaLocalAreaNetwork,
     {"AdInter", "OpenAdBeforeInter"},
     true,
     true,
     {"asked ShowAppOpenAdBeforeInter", "Inters AppLovin Show Call", "Inters AppLovin Will Display"},
     kShownCalls,
     true},
    {"NotLoadedLoadsAndFallsBackToTheDirectNetwork",
     R::ReachableViaLocalAreaNetwork,
     {"AdInter", "OpenAdBeforeInter", "ConvterMaxAdToAdmobAd"},
     false,
     true,
     {"asked ShowAppOpenAdBeforeInter", "Inters AppLovin Show Call", "Inters AppLovin Not Loaded",
      "Load Inters AppLovin", "asked ShowAdmobInterstitial"},
     kNotLoadedCalls,
     false},
    {"NotLoadedWithoutTheFallbackSwitch",
     R::ReachableViaCarrierDataNetwork,
     {"AdInter"},
     false,
     true,
     {"Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin"},
     kNotLoadedCalls,
     false},
    {"NoLiveRemoteConfigurationNoFallback",
     R::ReachableViaLocalAreaNetwork,
     {"AdInter", "ConvterMaxAdToAdmobAd"},
     false,
     false,
     {"Inters AppLovin Show Call", "Inters AppLovin Not Loaded", "Load Inters AppLovin"},
     kNotLoadedCalls,
     false},
    {"ReadyNeedsNoFallback",
     R::ReachableViaLocalAreaNetwork,
     {"AdInter", "ConvterMaxAdToAdmobAd"},
     true,
     true,
     kShown,
     kShownCalls,
     true},
};

INSTANTIATE_TEST_SUITE_P(MediationFullScreen, InterstitialShow, ::testing::ValuesIn(kInter),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Rewarded show and the notice ------------------------------------------------------------

struct RewardShowCase {
  const char* name;
  friend void PrintTo(const RewardShowCase& c, std::ostream* os) { *os << c.name; }
  R reach;
  bool ready;
  std::vector<std::string> lines;
  bool shown;
};

class RewardedShow : public ::testing::TestWithParam<RewardShowCase> {};

// `NotifyReward` is the static slot that holds the grant step. It is filled with a counter
// beforehand and called by hand at the end, so the counter that moves tells which step is stored:
// the new one after a show, the earlier one when nothing was shown.
TEST_P(RewardedShow, StoresTheGrantOnlyWhenItShows) {
  const RewardShowCase& c = GetParam();
  MediationAds a;
  a.Start();
  const std::string unit = a.M().LovinRewarded;
  int earlier = 0, given = 0;
  Ads_Manager::NotifyReward = [&] { ++earlier; };
  a.s.mediation().SetReady(Format::Rewarded, unit, c.ready);
  a.Reach(c.reach);
  a.M().ShowRewardedVideo([&] { ++given; });
  EXPECT_THAT(a.Lines(), ElementsAreArray(c.lines));
  EXPECT_EQ(a.s.mediation().CallCount("ShowRewardedAd " + unit), c.shown ? 1 : 0);
  // The notice is the exact opposite of a show: a request that cannot show a video always puts it
  // up, whether the cause is the network or an ad that is not loaded.
  EXPECT_EQ(NoticeOn(a), !c.shown);
  EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.shown);
  Ads_Manager::NotifyReward();
  EXPECT_EQ(given, c.shown ? 1 : 0);
  EXPECT_EQ(earlier, c.shown ? 0 : 1);
}

// No switch appears in these rows, because the rewarded video has none: it needs reachability and
// a ready ad. Offline, the request stops before its first log line and asks for no load; not
// ready, it logs and loads. Both put up the notice.
const RewardShowCase kRewardShows[] = {
    {"ReadyOverLan",
     R::ReachableViaLocalAreaNetwork,
     true,
     {"Reward AppLovin Show Call", "Reward AppLovin Will Display"},
     true},
    {"ReadyOverCarrierData",
     R::ReachableViaCarrierDataNetwork,
     true,
     {"Reward AppLovin Show Call", "Reward AppLovin Will Display"},
     true},
    {"OfflineShowsTheNoticeWithoutALine", R::NotReachable, true, {}, false},
    {"NotLoadedShowsTheNoticeAndLoads",
     R::ReachableViaLocalAreaNetwork,
     false,
     {"Reward AppLovin Show Call", "Reward AppLovin Not Loaded", "Load Reward AppLovin"},
     false},
};

INSTANTIATE_TEST_SUITE_P(MediationFullScreen, RewardedShow, ::testing::ValuesIn(kRewardShows),
                         [](const auto& info) { return std::string(info.param.name); });

// The first request alone would hide the notice at 1.0 second. The second, at 0.5, restarts the
// wait, so the notice is still up at 1.4 and gone at 1.6. The last check makes sure that no
// leftover hide is pending, which could cut a later notice short.
TEST(MediationFullScreen, TheNoticeStaysOneSecondAfterTheLastRequest) {
  MediationAds a;
  a.Start();
  a.Reach(R::NotReachable);
  a.M().ShowRewardedVideo(nullptr);
  EXPECT_TRUE(NoticeOn(a));
  a.Seconds(0.5f);
  a.M().ShowRewardedVideo(nullptr);
  a.Seconds(0.9f);  // 1.4 s after the first request
  EXPECT_TRUE(NoticeOn(a));
  a.Seconds(0.2f);
  EXPECT_FALSE(NoticeOn(a));
  EXPECT_FALSE(a.M().IsInvoking("DisanleNoAd"));
}

// The wait for hiding runs on scaled time, so at time scale 0 three seconds of frames do not bring
// it closer. Once the scale is back at 1, the full second has to pass.
TEST(MediationFullScreen, TheNoticeWaitsWhileTheGameIsPaused) {
  MediationAds a;
  a.Start();
  a.engine.time().SetTimeScale(0.f);
  a.M().ShowRewardedVideo(nullptr);
  a.Seconds(3.f);
  EXPECT_TRUE(NoticeOn(a));
  a.engine.time().SetTimeScale(1.f);
  a.Seconds(1.1f);
  EXPECT_FALSE(NoticeOn(a));
}

// --- Rewards and closes ---------------------------------------------------------------------

struct RewardCase {
  const char* name;
  friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
  // Matters just for rows that have both notifications; it decides which of them is fired first.
  bool rewardFirst;
  bool reward;
  bool hidden;
  int grants;
};

class Reward : public ::testing::TestWithParam<RewardCase> {};

// The reward and the close are independent: the grant step runs on the reward notification, and
// the close neither grants nor cancels anything, in whichever order the two arrive.
TEST_P(Reward, IsGrantedOnTheRewardNotificationAloneAndLeavesTheTimeScale) {
  const RewardCase& c = GetParam();
  MediationAds a;
  a.Start();
  const std::string unit = a.M().LovinRewarded;
  a.s.mediation().SetReady(Format::Rewarded, unit, true);
  int grants = 0;
  a.M().ShowRewardedVideo([&] { ++grants; });
  // The scale is set after the show, so a handler that put it back to 1 on a reward or a close
  // would unpause the level and fail the last check.
  a.engine.time().SetTimeScale(0.f);  // a paused level behind the video
  if (c.reward && c.rewardFirst) a.s.mediation().FireRewardReceived(unit, {"coins", 2});
  if (c.hidden) a.s.mediation().FireHidden(Format::Rewarded, unit);
  if (c.reward && !c.rewardFirst) a.s.mediation().FireRewardReceived(unit, {"coins", 2});
  a.Deliver();
  EXPECT_EQ(grants, c.grants);
  EXPECT_EQ(a.log->Count("Rewarded ad received reward"), c.reward ? 1 : 0);
  EXPECT_EQ(a.engine.time().timeScale(), 0.f);
}

// The two orders and the missing close all give one grant. The row without a reward notification
// gives none, although the video was shown and closed.
const RewardCase kRewards[] = {
    {"BeforeTheClose", true, true, true, 1},
    {"AfterTheClose", false, true, true, 1},
    {"WithoutAClose", true, true, false, 1},
    {"ClosedEarlyGrantsNothing", true, false, true, 0},
};

INSTANTIATE_TEST_SUITE_P(MediationFullScreen, Reward, ::testing::ValuesIn(kRewards),
                         [](const auto& info) { return std::string(info.param.name); });

// A grant step is not removed when it runs, and a request that shows nothing does not replace it.
// The second request here is refused, so the second reward runs "first" again and "not shown"
// never runs.
TEST(MediationFullScreen, TheGrantStepStaysStoredUntilTheNextShownVideo) {
  MediationAds a;
  a.Start();
  const std::string unit = a.M().LovinRewarded;
  std::vector<std::string> grants;
  a.s.mediation().SetReady(Format::Rewarded, unit, true);
  a.M().ShowRewardedVideo([&] { grants.push_back("first"); });
  a.s.mediation().FireRewardReceived(unit, {});
  a.Deliver();
  a.M().ShowRewardedVideo([&] { grants.push_back("not shown"); });  // nothing ready
  a.s.mediation().FireRewardReceived(unit, {});
  a.Deliver();
  EXPECT_THAT(grants, ElementsAre("first", "first"));
}

// The running step asks for the next video, which replaces the stored step while it is still
// executing, so the manager must keep the running one alive until it returns. `second` stays 0
// because one reward notification was fired and the new step waits for its own.
TEST(MediationFullScreen, AGrantStepMayAskForTheNextVideo) {
  MediationAds a;
  a.Start();
  const std::string unit = a.M().LovinRewarded;
  int first = 0, second = 0;
  a.s.mediation().SetReady(Format::Rewarded, unit, true);
  a.M().ShowRewardedVideo([&] {
    ++first;
    a.s.mediation().SetReady(Format::Rewarded, unit, true);
    a.M().ShowRewardedVideo([&] { ++second; });
  });
  a.s.mediation().FireRewardReceived(unit, {});
  a.Deliver();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// `line` is the first log line a close must give, `reload` the load call it must make, and
// `skipNextAppOpen` the value the skip flag must have afterwards.
struct CloseCase {
  const char* name;
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
  Format format;
  const char* line;
  const char* reload;
  bool skipNextAppOpen;
};

class Close : public ::testing::TestWithParam<CloseCase> {};

// AdInter is on because the interstitial's reload depends on it. The test runs at time scale 0 and
// at 1, so a handler that writes either fixed value is caught by one of the passes.
TEST_P(Close, ReloadsAsksForTheAfterCloseAppOpenAndSetsTheSkipFlag) {
  const CloseCase& c = GetParam();
  for (const float scale : {0.f, 1.f}) {
    MediationAds a;
    a.Start({"AdInter"});
    // The flag starts at the opposite of the expected value, so the test passes just when the
    // handler really writes it.
    Ads_Manager::OppenApp_Not_Shown = !c.skipNextAppOpen;
    a.engine.time().SetTimeScale(scale);
    a.s.mediation().FireHidden(c.format, "unit");
    a.Deliver();
    EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.skipNextAppOpen);
    EXPECT_EQ(a.s.mediation().CallCount(c.reload), 1);
    // The close line comes first and the app-open request last, with the reload in between. A
    // handler that asked for the app-open ad before the reload would fail here.
    EXPECT_EQ(a.Lines().back(), "asked ShowAppOpenAd2");
    EXPECT_EQ(a.Lines().front(), c.line);
    EXPECT_EQ(a.engine.time().timeScale(), scale);
  }
}

// The two formats treat the flag in opposite ways: closing an interstitial clears it, and closing
// a rewarded video sets it.
const CloseCase kCloses[] = {
    {"InterstitialClearsTheSkip", Format::Interstitial, "Interstitial dismissed", "LoadInterstitial", false},
    {"RewardedSetsTheSkip", Format::Rewarded, "Rewarded ad dismissed", "LoadRewardedAd", true},
};

INSTANTIATE_TEST_SUITE_P(MediationFullScreen, Close, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

// A failure to display is handled unlike a failure to load: the next load is asked for at once,
// the retry counter stays at 0 and no delayed retry is planned. The code -7 has no name, so its
// number is logged.
TEST(MediationFullScreen, DisplayFailuresReloadAndGrantNothing) {
  MediationAds a;
  a.Start({"AdInter"});
  int grants = 0;
  Ads_Manager::NotifyReward = [&] { ++grants; };
  a.s.mediation().FireDisplayFailed(Format::Interstitial, "unit",
                                    Error(services::MediationErrorCode::FullscreenAdAlreadyShowing));
  a.s.mediation().FireDisplayFailed(Format::Rewarded, "unit", Error(static_cast<services::MediationErrorCode>(-7)));
  a.Deliver();
  EXPECT_THAT(a.Lines(), ElementsAre("Interstitial failed to display with error code: FullscreenAdAlreadyShowing",
                                     "Load Inters AppLovin", "Rewarded ad failed to display with error code: -7",
                                     "Load Reward AppLovin"));
  EXPECT_EQ(grants, 0);
  EXPECT_EQ(a.M().interstitialRetryAttempt, 0);
  EXPECT_FALSE(a.M().IsInvoking("LoadInterstitial"));
}

// The app-open click comes first, while the flag is still false, because it must leave it so. The
// flag is static and stays set after a click, hence the reset before each of the other two
// formats.
TEST(MediationFullScreen, ClicksOnInterstitialAndRewardedSkipTheNextAppOpenButNotOnAppOpen) {
  MediationAds a;
  a.Start();
  a.s.mediation().FireClicked(Format::AppOpen, "unit");
  a.Deliver();
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_THAT(a.Lines(), ElementsAre("AppOpen AD is Clicked"));
  for (const Format f : {Format::Interstitial, Format::Rewarded}) {
    Ads_Manager::OppenApp_Not_Shown = false;
    a.s.mediation().FireClicked(f, "unit");
    a.Deliver();
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  }
  EXPECT_EQ(a.log->Count("Interstitial Ad is Clicked"), 1);
  EXPECT_EQ(a.log->Count("Rewarded ad clicked"), 1);
}

// --- App-open ---------------------------------------------------------------------------------

struct AppOpenCase {
  const char* name;
  friend void PrintTo(const AppOpenCase& c, std::ostream* os) { *os << c.name; }
  R reach;
  bool switchOn;
  bool ready;
  std::vector<std::string> lines;
  std::vector<std::string> calls;  // "<unit>" for the app-open ad unit
};

class AppOpenShow : public ::testing::TestWithParam<AppOpenCase> {};

// The switch is set after the start, so set-up ran without it, and the readiness is scripted to
// match the row. The skip flag stays false even when the ad is shown, unlike with the interstitial
// and the rewarded video.
TEST_P(AppOpenShow, ShowsWhenReadyElseAsksForALoad) {
  const AppOpenCase& c = GetParam();
  MediationAds a;
  a.Start();
  a.Switch("AdAppopen", c.switchOn);
  const std::string unit = a.M().LovinAppOpen;
  a.s.mediation().SetReady(Format::AppOpen, unit, c.ready);
  a.Reach(c.reach);
  a.M().ShowAppOpen();
  std::vector<std::string> calls;
  for (std::string call : c.calls) calls.push_back(call.replace(call.find("<unit>"), 6, unit));
  EXPECT_THAT(a.Lines(), ElementsAreArray(c.lines));
  EXPECT_THAT(a.s.mediation().Calls(), ElementsAreArray(calls));
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

// Offline or switched off, the request ends before the readiness question, so the call list is
// empty and not just without a show. A request that finds nothing ready asks for a load and does
// not show that ad later by itself.
const AppOpenCase kAppOpen[] = {
    {"ReadyOverLan",
     R::ReachableViaLocalAreaNetwork,
     true,
     true,
     {"AppOpen AppLovin Show Call", "Ready To Show AppOpen AppLovin"},
     {"IsAppOpenAdReady <unit> -> true", "ShowAppOpenAd <unit>"}},
    {"ReadyOverCarrierData",
     R::ReachableViaCarrierDataNetwork,
     true,
     true,
     {"AppOpen AppLovin Show Call", "Ready To Show AppOpen AppLovin"},
     {"IsAppOpenAdReady <unit> -> true", "ShowAppOpenAd <unit>"}},
    {"NotReadyLoads",
     R::ReachableViaLocalAreaNetwork,
     true,
     false,
     {"AppOpen AppLovin Show Call", "Load AppOpen AppLovin"},
     {"IsAppOpenAdReady <unit> -> false", "LoadAppOpenAd <unit>"}},
    {"Offline", R::NotReachable, true, true, {}, {}},
    {"SwitchedOff", R::ReachableViaLocalAreaNetwork, false, true, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(MediationFullScreen, AppOpenShow, ::testing::ValuesIn(kAppOpen),
                         [](const auto& info) { return std::string(info.param.name); });

// `firstOpen` starts out true and the first load clears it, with or without the FirstAppOpen
// switch; the switch decides just whether that load also shows the ad. The log line is written in
// both cases.
TEST(MediationFullScreen, OnlyTheFirstAppOpenLoadShowsItAndOnlyWithFirstAppOpen) {
  for (const bool firstAppOpen : {true, false}) {
    MediationAds a;
    a.Start({"AdAppopen"});
    if (firstAppOpen) a.Switch("FirstAppOpen", true);
    const std::string unit = a.M().LovinAppOpen;
    a.s.mediation().SetReady(Format::AppOpen, unit, true);
    a.s.mediation().FireLoaded(Format::AppOpen, unit);
    a.Deliver();
    EXPECT_FALSE(Ads_Manager::firstOpen);
    EXPECT_EQ(a.s.mediation().CallCount("ShowAppOpenAd"), firstAppOpen ? 1 : 0);
    EXPECT_EQ(a.log->Count("FirstOpen AppOpen Ad"), 1);
    // The ad is made ready again so that a second show would be possible; what prevents it is the
    // cleared `firstOpen`.
    a.s.mediation().SetReady(Format::AppOpen, unit, true);
    a.s.mediation().FireLoaded(Format::AppOpen, unit);
    a.Deliver();
    EXPECT_EQ(a.s.mediation().CallCount("ShowAppOpenAd"), firstAppOpen ? 1 : 0);
    EXPECT_EQ(a.log->Count("FirstOpen AppOpen Ad"), 1);
  }
}

// `firstOpen` stays true after a failed load, so the next load that succeeds still counts as the
// first. 100 seconds is longer than the 64-second cap of the other formats' back-off, so a retry
// planned by the same rule would show up.
TEST(MediationFullScreen, AFailedAppOpenLoadLeavesTheFirstOpenPhaseAndIsNotRetried) {
  MediationAds a;
  a.Start({"AdAppopen", "FirstAppOpen"});
  a.s.mediation().FireLoadFailed(Format::AppOpen, a.M().LovinAppOpen, kNoFill);
  a.Deliver();
  a.Seconds(100.f);
  EXPECT_TRUE(Ads_Manager::firstOpen);
  EXPECT_THAT(a.s.mediation().Calls(), IsEmpty());
  EXPECT_THAT(a.Lines(), IsEmpty());
}

// Unlike the closes of the other two formats, this one loads its own format again and makes no
// further show request, and it leaves the skip flag as it was.
TEST(MediationFullScreen, AnAppOpenCloseAsksForTheNextOne) {
  MediationAds a;
  a.Start({"AdAppopen"});
  a.s.mediation().FireHidden(Format::AppOpen, a.M().LovinAppOpen);
  a.Deliver();
  EXPECT_THAT(a.s.mediation().Calls(), ElementsAre("LoadAppOpenAd " + a.M().LovinAppOpen));
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

// --- Set-up ----------------------------------------------------------------------------------

TEST(MediationFullScreen, SetUpLogsAndLoadsEachFormat) {
  // The boot is written out because `Start` would clear the log and calls that set-up leaves. Both
  // are cleared just before the started notification, so what is compared comes from that
  // notification alone.
  MediationAds a;
  a.Attach(ads_test::kMediationBootText);
  a.Steps(1);
  a.s.initializer().Succeed();
  a.Steps(1);
  for (const char* name : {"AdInter", "AdAppopen"}) a.s.remoteConfig().SetValue(name, true);
  a.CompleteFetch();
  a.log->Clear();
  a.s.mediation().ClearCalls();
  a.s.mediation().FireStarted();
  a.Deliver();
  const Ads_Manager& m = a.M();
  // The order is fixed: app-open, interstitial, rewarded, each logged before its load. The banner
  // switches are off, so no banner line appears between them.
  EXPECT_THAT(a.Lines(), ElementsAre("InitSuccess", "Initial AppOpen AppLovin", "Load AppOpen AppLovin",
                                     "Initial Inters AppLovin", "Load Inters AppLovin", "Initial Reward AppLovin",
                                     "Load Reward AppLovin"));
  EXPECT_THAT(a.s.mediation().Calls(), ElementsAre("LoadAppOpenAd " + m.LovinAppOpen,
                                                   "LoadInterstitial " + m.LovinInterstitial,
                                                   "LoadRewardedAd " + m.LovinRewarded));
}

TEST(MediationFullScreen, TwoStartedNotificationsRegisterTheHandlersOnce) {
  MediationAds a;
  a.Start({"AdInter", "AdAppopen"});
  a.s.mediation().FireStarted();
  a.Deliver();
  services::MediationNetwork& n = a.s.mediation();
  // The interstitial and the rewarded video listen to the same five events, so one loop checks
  // both. A count of 2 would mean that the second start had registered the handlers again.
  for (services::MediationAdEvents* e : {&n.interstitial, &n.rewarded}) {
    EXPECT_EQ(e->loaded.Count(), 1u);
    EXPECT_EQ(e->loadFailed.Count(), 1u);
    EXPECT_EQ(e->displayFailed.Count(), 1u);
    EXPECT_EQ(e->hidden.Count(), 1u);
    EXPECT_EQ(e->clicked.Count(), 1u);
  }
  EXPECT_EQ(n.rewardReceived.Count(), 1u);
  EXPECT_EQ(n.appOpen.loaded.Count(), 1u);
  EXPECT_EQ(n.appOpen.hidden.Count(), 1u);
  EXPECT_EQ(n.appOpen.clicked.Count(), 1u);
  // App-open ads have no handler for failed loads or failed displays, which is why such a failure
  // leads to no log line and no retry.
  EXPECT_EQ(n.appOpen.loadFailed.Count(), 0u);
  EXPECT_EQ(n.appOpen.displayFailed.Count(), 0u);
  // Each start still asks for the loads again.
  EXPECT_EQ(a.s.mediation().CallCount("LoadInterstitial"), 1);
  // A close handled twice would log twice and also ask for two reloads, so the single line
  // confirms in behaviour what the counts above say.
  a.s.mediation().FireHidden(Format::Interstitial, "unit");
  a.Deliver();
  EXPECT_EQ(a.log->Count("Interstitial dismissed"), 1);
}

}  // namespace
