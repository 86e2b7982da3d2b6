// The direct network's interstitial: the guarded load and the status it walks through, the
// load's three outcomes, the ad's event lines and what they set, the show with its offline
// line and the app-open request before it, and that an ad on screen is never replaced.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectAdsScene.h"

namespace {

using ads_test::DirectAds;
using services::DirectAdFormat;
using testing::ElementsAre;
using testing::IsEmpty;
using S = AdLoadingStatus;
using R = engine::NetworkReachability;

// AdmobIntertital makes the start-up load an ad; AdInter is the switch tested when one is shown.
constexpr DirectAds::Switches kInter = {{"AdmobIntertital", true}, {"AdInter", true}};

TEST(DirectInterstitial, BeforeTheNetworkHasStartedNothingLoadsOrShows) {
  DirectAds a;
  a.BootWith(kInter);
  a.direct().ClearCalls();
  a.M().LoadAdmobInterstitial();
  a.M().ShowAdmobInterstitial();
  // Unlike the banner, which logs "No Request Generated" here, the interstitial refuses both calls
  // without a line.
  EXPECT_THAT(a.GG(), IsEmpty());
  EXPECT_THAT(a.direct().Calls(), IsEmpty());
}

TEST(DirectInterstitial, TheStartUpLoadsOnceAndASecondRequestWhileLoadingIsIgnored) {
  DirectAds a;
  a.BootWith(kInter);
  a.direct().CompleteInitialize();
  a.direct().CompleteInitialize();
  a.Steps(1);
  EXPECT_EQ(a.log->Count("GG >> Admob: inter ad :LoadRequest"), 1);
  // Two start-ups ran but one load is pending: the second request found the status at Loading and
  // left without a line.
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial, a.M().ADMOB_ID.ADMOB_INTERTITIAL_AD_ID), 1u);
  EXPECT_EQ(Ads_Manager::iAdStatus, S::Loading);
  // Nothing is held until the load is answered, so the status is the only sign that one is under
  // way.
  EXPECT_FALSE(a.M().interstitialAd);
}

struct OutcomeCase {
  const char* name;
  // Selects which of the three answers the scripted network gives to the load pending from the
  // start-up.
  int outcome;  // 0 an ad, 1 an error, 2 neither
  S status;
  const char* line;
  bool held;
};

class InterstitialLoadOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(InterstitialLoadOutcome, SetsTheStatusAndLogs) {
  const OutcomeCase& c = GetParam();
  DirectAds a;
  a.StartWith(kInter);
  if (c.outcome == 0) a.direct().CompleteLoad(DirectAdFormat::Interstitial);
  if (c.outcome == 1) a.direct().FailLoad(DirectAdFormat::Interstitial, {{3, "direct", "No fill."}, std::nullopt});
  // Neither an ad nor an error has to be treated as a failure too, with its own line, or the
  // status would stay at Loading and block later requests.
  if (c.outcome == 2) a.direct().CompleteLoadWithNothing(DirectAdFormat::Interstitial);
  a.Steps(1);
  EXPECT_EQ(Ads_Manager::iAdStatus, c.status);
  EXPECT_THAT(a.GG(), ElementsAre(c.line));
  EXPECT_EQ(a.M().interstitialAd != nullptr, c.held);
  EXPECT_EQ(a.M().IsInterstitialAdReady(), c.held);
  // A failure leaves no new load behind. The next one comes from a later request, such as a show
  // that finds nothing held.
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial), 0u);  // no retry
}

const OutcomeCase kOutcomes[] = {
    {"AnAd", 0, S::Loaded, "GG >> Admob:Interstitial Ad loaded.", true},
    {"AnError", 1, S::NoInventory, "GG >> Admob:Interstitial Ad failed to load with error: No fill.", false},
    {"Neither", 2, S::NoInventory, "GG >> Admob:Interstitial Ad failed to load.", false},
};

INSTANTIATE_TEST_SUITE_P(DirectInterstitial, InterstitialLoadOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DirectInterstitial, ShowOpenCloseWalkTheStatusAndReloadAtOnce) {
  DirectAds a;
  a.StartWith(kInter);
  auto ad = a.LoadedAd(DirectAdFormat::Interstitial);
  a.log->Clear();

  a.M().ShowAdmobInterstitial();
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:iad:ShowCall", "GG >> Admob:iad:WillDisplay"));
  // Set by the show call itself, before the ad reports that it has opened.
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_EQ(ad->Shows(), 1);
  // Showing does not change the status; the opened event does that.
  EXPECT_EQ(Ads_Manager::iAdStatus, S::Loaded);

  // Cleared by hand here and again before the close, so each check proves that its own event sets
  // the flag.
  Ads_Manager::OppenApp_Not_Shown = false;
  a.log->Clear();
  ad->FireOpened();
  a.Steps(1);
  // An opened ad is used up, so it no longer counts as loaded, although it stays held until the
  // load at its close destroys it.
  EXPECT_EQ(Ads_Manager::iAdStatus, S::NotLoaded);
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:Interstitial Ad open."));

  Ads_Manager::OppenApp_Not_Shown = false;
  a.log->Clear();
  ad->FireClosed();
  a.Steps(1);
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  // The close starts the next load, and that load destroys the old ad. This is why the destroy
  // line comes after the request line.
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob: Interstitial Ad closed.", "GG >> Admob: inter ad :LoadRequest",
                                  "GG >> Admob:Interstitial Ad Destroyed."));
  EXPECT_TRUE(ad->Destroyed());
  EXPECT_EQ(Ads_Manager::iAdStatus, S::Loading);
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial), 1u);
}

TEST(DirectInterstitial, ALoadRequestKeepsAShowableAdAndReplacesAnUnshowableOne) {
  DirectAds a;
  a.StartWith(kInter);
  auto ad = a.LoadedAd(DirectAdFormat::Interstitial);
  a.log->Clear();
  // The held ad can still be shown, so the request does nothing at all: no line and no load.
  a.M().LoadAdmobInterstitial();
  EXPECT_THAT(a.GG(), IsEmpty());
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial), 0u);

  // The status still says Loaded after this. The load therefore has to ask the ad itself whether
  // it can be shown, or a stale ad would block every later request.
  ad->SetCanShow(false);  // refused or expired by the network
  a.M().LoadAdmobInterstitial();
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob: inter ad :LoadRequest", "GG >> Admob:Interstitial Ad Destroyed."));
  EXPECT_TRUE(ad->Destroyed());
  // The old ad is let go as soon as the request is made, so nothing is held while the new load is
  // pending.
  EXPECT_FALSE(a.M().interstitialAd);
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial), 1u);
}

TEST(DirectInterstitial, AShowWithNothingHeldAsksForALoadAndDoesNotShowWhenItArrives) {
  DirectAds a;
  a.StartWith(kInter);
  a.direct().FailLoad(DirectAdFormat::Interstitial, {{3, "direct", "No fill."}, std::nullopt});
  a.Steps(1);
  a.log->Clear();
  a.M().ShowAdmobInterstitial();
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:iad:ShowCall", "GG >> Admob:Interstitial Ad No Inventory.",
                                  "GG >> Admob: inter ad :LoadRequest"));
  // No ad covered the screen, so the flag stays clear; set here, it would swallow the next real
  // return.
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  auto ad = a.LoadedAd(DirectAdFormat::Interstitial);
  // The request is not remembered. The ad that arrives waits for a later show call.
  EXPECT_EQ(ad->Shows(), 0);
}

TEST(DirectInterstitial, EventLinesAndTheClickSetsTheOneShotFlag) {
  DirectAds a;
  a.StartWith(kInter);
  auto ad = a.LoadedAd(DirectAdFormat::Interstitial);
  a.log->Clear();
  ad->FireImpression();
  ad->FireShowFailed({1, "direct", "Ad was reused."});
  ad->FirePaid({250, "USD", services::DirectAdValuePrecision::Precise});
  a.Steps(1);
  // Checked before the click is fired, so the flag seen afterwards can only come from the click.
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_EQ(Ads_Manager::iAdStatus, S::Loaded);  // a failed show changes no status
  ad->FireClicked();
  a.Steps(1);
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
  // The whole log is compared, because the paid line does not begin with "GG >> " and GG would
  // leave it out.
  EXPECT_THAT(a.TakeLog(), ElementsAre("GG >> Admob:Interstitial Ad recorded an impression.",
                                       "GG >> Admob:Interstitial Ad failed to show with error: Ad was reused.",
                                       "Interstitial ad received a paid event. (currency: USD, value: 250",
                                       "GG >> Admob:Interstitial Ad recorded a click."));
  // The paid event is only logged; no revenue is passed on to analytics or attribution.
  EXPECT_THAT(a.s.analytics().Calls(), IsEmpty());
  EXPECT_THAT(a.s.attribution().Calls(), IsEmpty());
}

TEST(DirectInterstitial, AnAdOnScreenIsNotReplacedByASecondShowRequest) {
  DirectAds a;
  a.StartWith(kInter);
  auto ad = a.LoadedAd(DirectAdFormat::Interstitial);
  a.M().ShowAdmobInterstitial();
  a.log->Clear();
  // The status is still Loaded at this point but the ad can no longer be shown. Without a rule for
  // an ad on screen, the request would fall through to a load and destroy the ad being displayed.
  a.M().ShowAdmobInterstitial();  // before the ad reports it has opened
  // With nothing held, a third line with a load request would follow. Its absence shows that the
  // load was held back.
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:iad:ShowCall", "GG >> Admob:Interstitial Ad No Inventory."));
  EXPECT_FALSE(ad->Destroyed());
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial), 0u);
  // Its close asks for the next one.
  ad->FireOpened();
  ad->FireClosed();
  a.Steps(1);
  EXPECT_TRUE(ad->Destroyed());
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial), 1u);
}

TEST(DirectInterstitial, AFailedShowLetsTheNextRequestReplaceTheAd) {
  DirectAds a;
  a.StartWith(kInter);
  auto ad = a.LoadedAd(DirectAdFormat::Interstitial);
  a.M().ShowAdmobInterstitial();
  // The failure has to end the ad's time on screen. No close follows a failed show here, so
  // otherwise nothing would let a later request replace the ad.
  ad->FireShowFailed({1, "direct", "Ad was reused."});
  a.Steps(1);
  a.M().ShowAdmobInterstitial();
  // The second show finds an ad that cannot be shown and falls through to a load, which destroys
  // it and requests a new one.
  EXPECT_TRUE(ad->Destroyed());
  EXPECT_EQ(a.direct().PendingLoads(DirectAdFormat::Interstitial), 1u);
}

TEST(DirectInterstitial, WithOpenAdBeforeInterAnAppOpenAdIsAskedForFirst) {
  DirectAds a;
  a.StartWith({{"AdmobIntertital", true}, {"AdInter", true}, {"OpenAdBeforeInter", true}, {"AdmobAppOpen", true},
               {"AdAppopen", true}});
  // Only queued at this point; the frame stepped by LoadedAd on the next line delivers this ad as
  // well.
  auto appOpen = a.direct().CompleteLoad(DirectAdFormat::AppOpen);
  auto inter = a.LoadedAd(DirectAdFormat::Interstitial);
  a.log->Clear();
  a.direct().ClearCalls();
  a.M().ShowAdmobInterstitial();
  // Both shows happen within the one call, the app-open ad first. The interstitial does not wait
  // for the app-open ad to close.
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob: AppOpen Ad:ShowCall", "GG >> Admob: AppOpen Ad:WillDisplay",
                                  "GG >> Admob:iad:ShowCall", "GG >> Admob:iad:WillDisplay"));
  EXPECT_EQ(appOpen->Shows(), 1);
  EXPECT_EQ(inter->Shows(), 1);
}

struct ShowGateCase {
  const char* name;
  int memoryMB;
  R reach;
  bool adInter;
  // An empty list means the request is refused without a line.
  std::vector<std::string> lines;
};

class InterstitialShowGates : public ::testing::TestWithParam<ShowGateCase> {};

TEST_P(InterstitialShowGates, DecideWhatAShowRequestDoes) {
  const ShowGateCase& c = GetParam();
  DirectAds a;
  a.engine.device().OverrideSystemMemoryMB(c.memoryMB);
  a.StartWith({{"AdInter", true}});  // the held ad comes from the start-up's load below
  // Requested by hand, because AdmobIntertital is off in this boot and the start-up loads nothing
  // by itself.
  a.M().LoadAdmobInterstitial();
  a.direct().CompleteLoad(DirectAdFormat::Interstitial);
  a.Steps(1);
  // Changed only after the load has been answered, so going offline affects the show and not the
  // load.
  a.engine.device().OverrideReachability(c.reach);
  // Written straight into the live settings, which the show reads when it is called; no second
  // fetch is needed.
  a.Remote().AdInter = c.adInter;
  a.log->Clear();
  a.M().ShowAdmobInterstitial();
  EXPECT_EQ(a.GG(), c.lines);
}

const std::vector<std::string> kShown = {"GG >> Admob:iad:ShowCall", "GG >> Admob:iad:WillDisplay"};
// Being offline is the one refusal that leaves a line here, while the banner is silent about it.
// The value 7 counts as offline, because only the two known reachable states are accepted. The
// switch and the memory gate at 1024 MB refuse without a line.
const ShowGateCase kShowGates[] = {
    {"Online", 4096, R::ReachableViaLocalAreaNetwork, true, kShown},
    {"CarrierData", 4096, R::ReachableViaCarrierDataNetwork, true, kShown},
    {"OfflineIsLogged", 4096, R::NotReachable, true, {"GG >> Admob:iad:ShowCall:Offline"}},
    {"AnUnknownStateIsOffline", 4096, static_cast<R>(7), true, {"GG >> Admob:iad:ShowCall:Offline"}},
    {"SwitchOffIsSilent", 4096, R::ReachableViaLocalAreaNetwork, false, {}},
    {"MemoryGateIsSilent", 1024, R::ReachableViaLocalAreaNetwork, true, {}},
};

INSTANTIATE_TEST_SUITE_P(DirectInterstitial, InterstitialShowGates, ::testing::ValuesIn(kShowGates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
