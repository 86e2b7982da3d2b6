// The banner and medium-rectangle placements on enable and disable: which of the mediation
// network's banner slots and medium rectangle they put up or take down, by the remote switches
// and the device's reachability; the medium rectangle hidden by any such screen going away.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PlacementAds.h"

namespace {

using placement_test::PlacementAds;
using placement_test::R;

struct BannerCase {
  const char* name;
  friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }
  const char* type;
  std::vector<const char*> remote;
  R reach;
  std::vector<std::string> onEnable;   // calls, "<unit>" for banner 1, "<unit2>", "<mrec>"
  std::vector<std::string> onDisable;  // calls made by the disable alone
};

// The calls that put up or take down a banner or the medium rectangle.
std::vector<std::string> ShowHideCalls(const PlacementAds& a) {
  std::vector<std::string> out;
  const Ads_Manager& m = a.M();
  for (const std::string& call : a.s.mediation().Calls()) {
    const auto space = call.find(' ');
    const std::string op = call.substr(0, space);
    if (op != "ShowBanner" && op != "HideBanner" && op != "ShowMRec" && op != "HideMRec") continue;
    const std::string unit = call.substr(space + 1);
    out.push_back(op + " " + (unit == m.LovinBanner ? "<unit>" : unit == m.LovinBanner2 ? "<unit2>" : "<mrec>"));
  }
  return out;
}

class BannerScreens : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerScreens, EnableAndDisableAskForTheirFormats) {
  const BannerCase& c = GetParam();
  PlacementAds a;
  a.Start({}, [](Ads_Manager& m) { m.isDoubleBannerBanner = true; });
  for (const char* key : c.remote) a.Switch(key, true);
  Ads_Manager& m = a.M();
  m.isBannerShowing = m.isBanner2Showing = m.isMRecShowing = true;  // all three loaded
  engine::SceneObject& screen = a.Screen(std::string(R"([{"type": ")") + c.type + R"("}])");
  a.Reach(c.reach);
  screen.SetActive(true);
  // The medium rectangle is moved into place before it shows; only shows and hides count here.
  EXPECT_EQ(ShowHideCalls(a), c.onEnable) << "on enable";
  a.s.mediation().ClearCalls();
  screen.SetActive(false);
  EXPECT_EQ(ShowHideCalls(a), c.onDisable) << "on disable";
}

const R kLan = R::ReachableViaLocalAreaNetwork;
const R kCarrier = R::ReachableViaCarrierDataNetwork;
const R kNone = R::NotReachable;

const BannerCase kBanners[] = {
    {"ShowBannerAdsBothSlots",
     "ShowBannerAds",
     {"AdBanner", "AdBanner2"},
     kLan,
     {"ShowBanner <unit>", "ShowBanner <unit2>"},
     {}},
    {"ShowBannerAdsFirstSlotOnly", "ShowBannerAds", {"AdBanner"}, kLan, {"ShowBanner <unit>"}, {}},
    {"ShowBannerAdsSecondSlotOnly", "ShowBannerAds", {"AdBanner2"}, kCarrier, {"ShowBanner <unit2>"}, {}},
    {"ShowBannerAdsSwitchedOff", "ShowBannerAds", {}, kLan, {}, {}},
    // Offline it still asks; the manager refuses.
    {"ShowBannerAdsOffline", "ShowBannerAds", {"AdBanner", "AdBanner2"}, kNone, {}, {}},
    {"BannerAdzBothSlots",
     "BannerAdz",
     {"AdBanner", "AdBanner2"},
     kLan,
     {"ShowBanner <unit>", "ShowBanner <unit2>"},
     {}},
    {"BannerAdzLeavesTheSwitchesToTheManager", "BannerAdz", {"AdBanner2"}, kCarrier, {"ShowBanner <unit2>"}, {}},
    {"BannerAdzOffline", "BannerAdz", {"AdBanner", "AdBanner2"}, kNone, {}, {}},
    {"MediumBannerOn",
     "ShowMediumBanner",
     {"AdMrec"},
     kLan,
     {"HideMRec <mrec>", "ShowMRec <mrec>"},
     {"HideMRec <mrec>"}},
    {"MediumBannerAdsOn",
     "ShowMediumBannerAds",
     {"AdMrec"},
     kCarrier,
     {"HideMRec <mrec>", "ShowMRec <mrec>"},
     {"HideMRec <mrec>"}},
    {"MediumRectangleOn",
     "ShowMediumRectangle",
     {"AdMrec"},
     kLan,
     {"HideMRec <mrec>", "ShowMRec <mrec>"},
     {"HideMRec <mrec>"}},
    // Switched off, the enable takes down a medium rectangle already up.
    {"MediumBannerSwitchedOff", "ShowMediumBanner", {}, kLan, {"HideMRec <mrec>"}, {"HideMRec <mrec>"}},
    {"MediumRectangleSwitchedOff", "ShowMediumRectangle", {"AdBanner"}, kLan, {"HideMRec <mrec>"}, {"HideMRec <mrec>"}},
    // Offline the manager refuses the show; taking it down needs no network.
    {"MediumBannerAdsOffline", "ShowMediumBannerAds", {"AdMrec"}, kNone, {}, {"HideMRec <mrec>"}},
};

INSTANTIATE_TEST_SUITE_P(BannerPlacement, BannerScreens, ::testing::ValuesIn(kBanners),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BannerPlacement, ClosingOneMediumRectangleScreenHidesItWhileAnotherIsStillUp) {
  PlacementAds a;
  a.Start({"AdMrec"});
  a.M().isMRecShowing = true;
  engine::SceneObject& first = a.Screen(R"([{"type": "ShowMediumBanner"}])", "First");
  engine::SceneObject& second = a.Screen(R"([{"type": "ShowMediumRectangle"}])", "Second");
  first.SetActive(true);
  second.SetActive(true);
  a.s.mediation().ClearCalls();
  first.SetActive(false);
  EXPECT_EQ(ShowHideCalls(a), std::vector<std::string>{"HideMRec <mrec>"});
  EXPECT_TRUE(second.ActiveSelf());
}

TEST(BannerPlacement, WithoutTheManagerNothingIsAsked) {
  PlacementAds a;
  ads_test::AdsEngine& e = a;
  e.Attach(R"({"objects": [{"name": "Remote", "components": [{"type": "RemoteConfigurationSetting"}]}]})");
  a.Steps(1);
  for (const char* type : {"ShowBannerAds", "BannerAdz", "ShowMediumBanner", "ShowMediumBannerAds",
                           "ShowMediumRectangle", "Show_Admob_InterstitialAd"}) {
    engine::SceneObject& screen = a.Screen(std::string(R"([{"type": ")") + type + R"("}])", type);
    screen.SetActive(true);
    screen.SetActive(false);
  }
  EXPECT_TRUE(a.s.mediation().Calls().empty());
}

// --- The interstitial placement with its own manager link -----------------------------------

struct OwnLinkCase {
  const char* name;
  friend void PrintTo(const OwnLinkCase& c, std::ostream* os) { *os << c.name; }
  R reach;
  int shown;
};

class OwnLinkInterstitial : public ::testing::TestWithParam<OwnLinkCase> {};

TEST_P(OwnLinkInterstitial, AsksTheMediationInterstitialWhenOnline) {
  PlacementAds a;
  a.Start({"AdInter"});
  a.FullScreenReady();
  engine::SceneObject& screen = a.Screen(R"([{"type": "Show_Admob_InterstitialAd"}])");
  a.Reach(GetParam().reach);
  screen.SetActive(true);
  EXPECT_EQ(a.MediationInterstitials(), GetParam().shown);
  EXPECT_EQ(a.DirectInterstitials(), 0);
}

const OwnLinkCase kOwnLink[] = {{"Lan", kLan, 1}, {"CarrierData", kCarrier, 1}, {"Offline", kNone, 0}};

INSTANTIATE_TEST_SUITE_P(BannerPlacement, OwnLinkInterstitial, ::testing::ValuesIn(kOwnLink),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
