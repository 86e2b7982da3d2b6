// The direct network's banner: the guarded load and the status it keeps, the view's events and
// their lines, show (with and without a new position), hide, destroy, and the tests a load or
// show makes first (started network, memory gate, online, the AdBanner switch).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectAdsScene.h"

namespace {

using ads_test::DirectAds;
using testing::ElementsAre;
using testing::IsEmpty;
using R = engine::NetworkReachability;

// AdmobBanner makes the start-up ask for a first banner; AdBanner is the switch that loads and
// shows test for themselves.
constexpr DirectAds::Switches kBanners = {{"AdmobBanner", true}, {"AdBanner", true}};

TEST(DirectBanner, TheStartUpAsksForOneBannerThatStaysHiddenUntilAShow) {
  DirectAds a;
  a.BootWith(kBanners);
  // Drops the calls made during the boot, so the list below starts with the network's start-up.
  a.direct().ClearCalls();
  a.direct().CompleteInitialize();
  a.direct().CompleteInitialize();  // the second start-up finds the load under way
  a.Steps(1);
  // Two start-ups write four lines each. They differ only in the last: the first requests a
  // banner, and the second is refused because the status is already Loading.
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:Initialized", "GG >> Adapter: services.direct.MobileAds is initialized.",
                                  "GG >> Admob consent is send", "GG >> Admob:smallBanner:LoadRequest",
                                  "GG >> Admob:Initialized", "GG >> Adapter: services.direct.MobileAds is initialized.",
                                  "GG >> Admob consent is send", "GG >> Admob:smallBanner: No Request Generated"));
  const std::string unit = a.M().ADMOB_ID.ADMOB_BANNER_AD_ID;
  // The Hide straight after LoadAd is what keeps the view off the screen; the next test shows that
  // without it the view becomes visible by itself.
  EXPECT_THAT(a.direct().Calls(), ElementsAre("CreateBannerView " + unit + " 320x50 Top -> banner#1", "banner#1 LoadAd",
                                              "banner#1 Hide"));
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loading);
  // Available means only that a view is held, while ready also needs the load to have succeeded.
  // During a load the two therefore differ.
  EXPECT_TRUE(a.M().IsBannerAdAvailable());
  EXPECT_FALSE(a.M().IsAdmobSmallBannerReady());
}

TEST(DirectBanner, WithIsShowBannerTheNetworkShowsTheViewByItself) {
  DirectAds a;
  a.BootWith(kBanners);
  // Set before the start-up completes, because the load that the start-up triggers decides whether
  // to hide the new view.
  a.M().isShowBanner = true;
  a.direct().CompleteInitialize();
  a.Steps(1);
  ASSERT_TRUE(a.direct().LastBannerView());
  EXPECT_EQ(a.direct().CallCount("banner#1 Hide"), 0);
  // Visible although the manager never hid it and no show was requested.
  EXPECT_TRUE(a.direct().LastBannerView()->Visible());
}

TEST(DirectBanner, LoadedItIsReadyAndNoFurtherLoadIsRequested) {
  DirectAds a;
  a.StartWith(kBanners);
  a.direct().LastBannerView()->FireLoaded();
  a.Steps(1);
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:smallBanner:Loaded."));
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loaded);
  EXPECT_TRUE(a.M().IsAdmobSmallBannerReady());
  a.log->Clear();
  a.M().LoadAdmobSmallBanner();
  // The same line as for a load under way: a status of Loaded refuses a further request just as
  // Loading does.
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:smallBanner: No Request Generated"));
  EXPECT_EQ(a.direct().BannerViews().size(), 1u);
}

TEST(DirectBanner, AFailedViewStaysHeldShowsAsItIsAndIsReplacedByTheNextLoad) {
  DirectAds a;
  a.StartWith(kBanners);
  auto first = a.direct().LastBannerView();
  first->FireLoadFailed({{3, "direct", "No fill."}, std::nullopt});
  a.Steps(1);
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:smallBanner:NoInventory :: No fill."));
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NoInventory);
  EXPECT_FALSE(a.M().IsAdmobSmallBannerReady());
  // The failed view is not dropped, so a test for a held view cannot tell it from a good one.
  EXPECT_TRUE(a.M().IsBannerAdAvailable());

  // A show tests only that a view is held: it shows the failed one and asks for nothing.
  a.log->Clear();
  a.direct().ClearCalls();
  a.M().ShowAdmobSmallBanner();
  // No CreateBannerView and no LoadAd appear: the show works on the held view, hiding it first and
  // setting its position last.
  EXPECT_THAT(a.direct().Calls(), ElementsAre("banner#1 Hide", "banner#1 Show", "banner#1 SetPosition Top"));

  // A load (a second start-up report, say) replaces it.
  a.log->Clear();
  a.M().LoadAdmobSmallBanner();
  // The request is logged before the old view is destroyed, so the replacement happens inside the
  // load, once its guard has let it through.
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:smallBanner:LoadRequest", "GG >> Admob:smallBanner : Destroyed"));
  EXPECT_TRUE(first->Destroyed());
  // Destroyed views stay in this list, so 2 stands for the failed view and its replacement.
  EXPECT_EQ(a.direct().BannerViews().size(), 2u);
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::Loading);
}

TEST(DirectBanner, APositionedShowLogsInOrderAndLeavesTheBannerThere) {
  DirectAds a;
  a.StartWith(kBanners);
  a.direct().LastBannerView()->FireLoaded();
  a.Steps(1);
  // The timeline mixes log lines and network calls in one list. GG and Calls, read separately,
  // could not show that each line comes before the call it announces.
  auto timeline = a.Follow();
  a.M().ShowAdmobSmallBanner(BannerPos::TopRight);
  EXPECT_THAT(timeline->lines, ElementsAre("log GG >> Admob:smallBanner:ShowCall",
                                           "log GG >> Admob:smallBanner:Hide Previous", "call direct banner#1 Hide",
                                           "log GG >> Admob:smallBanner:WillDisplay", "call direct banner#1 Show",
                                           "call direct banner#1 SetPosition TopRight"));
  EXPECT_EQ(a.direct().LastBannerView()->Position(), services::DirectAdPosition::TopRight);
  EXPECT_TRUE(a.direct().LastBannerView()->Visible());
  // The position given to the show is stored in the manager, where later shows without a position
  // pick it up.
  EXPECT_EQ(a.M().AdmobBannerPos, services::DirectAdPosition::TopRight);
}

TEST(DirectBanner, SetBannerPosMovesOnlyTheNextShow) {
  DirectAds a;
  a.StartWith(kBanners);
  a.M().SetBannerPos(BannerPos::BottomLeft);
  // Still at the position it was created with: setting the position only stores it, and the next
  // show applies it.
  EXPECT_EQ(a.direct().LastBannerView()->Position(), services::DirectAdPosition::Top);
  a.M().ShowAdmobSmallBanner();
  EXPECT_EQ(a.direct().LastBannerView()->Position(), services::DirectAdPosition::BottomLeft);
}

TEST(DirectBanner, HideAndItsLine) {
  DirectAds a;
  a.StartWith(kBanners);
  a.M().ShowAdmobSmallBanner();
  a.log->Clear();
  a.M().HideAdmobSmallBanner();
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:smallBanner:Hide"));
  EXPECT_FALSE(a.direct().LastBannerView()->Visible());
}

TEST(DirectBanner, AfterTheManagerIsDisabledAShowAsksForANewView) {
  DirectAds a;
  a.StartWith(kBanners);
  auto first = a.direct().LastBannerView();
  first->FireLoaded();
  a.Steps(1);
  // Disabling the manager destroys the view and resets the status with it. If the status stayed at
  // Loaded, the load behind the next show would be refused and no banner would come back.
  a.M().sceneObject().SetActive(false);
  EXPECT_TRUE(first->Destroyed());
  EXPECT_FALSE(a.M().IsBannerAdAvailable());
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
  EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
  a.M().sceneObject().SetActive(true);
  a.log->Clear();
  a.M().ShowAdmobSmallBanner();
  EXPECT_THAT(a.GG(), ElementsAre("GG >> Admob:smallBanner:ShowCall", "GG >> Admob:smallBanner: No Ad Loaded",
                                  "GG >> Admob:smallBanner:LoadRequest"));
  // One destroyed view and one new one. Enabling the manager again created none; the show asked
  // for the second.
  EXPECT_EQ(a.direct().BannerViews().size(), 2u);
}

TEST(DirectBanner, EventLinesOfAHeldView) {
  DirectAds a;
  a.StartWith(kBanners);
  auto view = a.direct().LastBannerView();
  view->FireImpression();
  view->FireClicked();
  view->FireOpened();
  view->FireClosed();
  view->FirePaid({250, "USD", services::DirectAdValuePrecision::Precise});
  a.Steps(1);
  // Five events give six lines, since an impression writes two. The full log is taken because the
  // line of the paid event has no "GG >> " prefix.
  EXPECT_THAT(a.TakeLog(), ElementsAre("GG >> Admob:smallBanner:Displayed",
                                       "GG >> Admob:smallBanner:Displayed recorded an impression",
                                       "GG >> Admob:smallBanner : Click.", "GG >> Admob:smallBanner : Opening.",
                                       "GG >> Admob:smallBanner : Closed.",
                                       "Banner ad received a paid event. (currency: USD, value: 250"));
  // A banner's click, opening and closing leave the one-shot flag alone, so they do not swallow
  // the next app-open request. An interstitial's click does set it.
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_THAT(a.s.analytics().Calls(), IsEmpty());
}

// --- What a load and a show test first ---------------------------------------------------

struct GateCase {
  const char* name;
  int memoryMB;
  R reach;
  bool adBanner;
  bool started;
  // An empty list means that the load is refused without a line.
  std::vector<std::string> loadLines;  // of LoadAdmobSmallBanner
  bool shows;                          // ShowAdmobSmallBanner gets past its tests
};

class BannerGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(BannerGates, DecideWhetherALoadOrShowGoesAhead) {
  const GateCase& c = GetParam();
  DirectAds a;
  // Overridden before the boot, so the start-up runs under the same conditions as the load and the
  // show.
  a.engine.device().OverrideSystemMemoryMB(c.memoryMB);
  a.engine.device().OverrideReachability(c.reach);
  // Banners from the direct network, but no first load: each case asks itself.
  a.BootWith({{"AdBanner", c.adBanner}});
  if (c.started) {
    // The fetch asked for two start-ups, but completing one is enough for the network to count as
    // started.
    a.direct().CompleteInitialize();
    a.Steps(1);
  }
  a.log->Clear();
  a.direct().ClearCalls();
  a.M().LoadAdmobSmallBanner();
  EXPECT_EQ(a.GG(), c.loadLines);
  // One view is expected only when the single line is a request. A refusal such as kRefused also
  // has one line but a different ending, and a silent case has none, so both expect 0.
  EXPECT_EQ(a.direct().BannerViews().size(), c.loadLines.size() == 1 && c.loadLines[0].ends_with("LoadRequest") ? 1u : 0u);
  // Drops the view the load may have created, so the show starts without one in every row.
  a.M().DestroyBannerAd();
  a.log->Clear();
  a.M().ShowAdmobSmallBanner();
  // Only the first line is compared: with no view held, a show that gets through also logs the
  // missing ad and requests a load.
  if (c.shows)
    EXPECT_EQ(a.GG().front(), "GG >> Admob:smallBanner:ShowCall");
  else
    EXPECT_THAT(a.GG(), IsEmpty());
}

const std::vector<std::string> kRequest = {"GG >> Admob:smallBanner:LoadRequest"};
const std::vector<std::string> kRefused = {"GG >> Admob:smallBanner: No Request Generated"};
// Memory has to be above 1024 MB: 1024 is refused and 1025 works. The value 7 shows that online
// means one of the two known reachable states, not just "other than NotReachable". A load refused
// for memory or a network not started is logged, whereas being offline or switched off is silent.
// A refused show is silent in each case.
const GateCase kGates[] = {
    {"EverythingOpen", 4096, R::ReachableViaLocalAreaNetwork, true, true, kRequest, true},
    {"CarrierDataIsOnline", 4096, R::ReachableViaCarrierDataNetwork, true, true, kRequest, true},
    {"OfflineIsSilent", 4096, R::NotReachable, true, true, {}, false},
    {"AnUnknownStateIsNotOnline", 4096, static_cast<R>(7), true, true, {}, false},
    {"SwitchOffIsSilent", 4096, R::ReachableViaLocalAreaNetwork, false, true, {}, false},
    {"MemoryAt1024IsRefused", 1024, R::ReachableViaLocalAreaNetwork, true, true, kRefused, false},
    {"MemoryAt1025Works", 1025, R::ReachableViaLocalAreaNetwork, true, true, kRequest, true},
    {"NotStartedIsRefused", 4096, R::ReachableViaLocalAreaNetwork, true, false, kRefused, false},
};

INSTANTIATE_TEST_SUITE_P(DirectBanner, BannerGates, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
