// The interstitial placement's walk of its table: the first row whose own switch and remote
// switch are both on asks for one interstitial (direct network for a menu or intro row whose
// network switch is on, else the mediation network); a row whose remote switch is off does not
// stop the walk; each enable asks again; without the manager's partners nothing is asked.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PlacementAds.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"

namespace {

using placement_test::PlacementAds;

struct WalkCase {
  const char* name;
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
  std::vector<const char*> own;     // switches on in the placement
  std::vector<const char*> remote;  // remote switches on (AdInter always)
  int mediation;                    // mediation interstitials shown
  int direct;                       // direct interstitials asked
};

std::string PlacementText(const std::vector<const char*>& own) {
  std::string fields;
  for (const char* f : own) fields += std::string(R"(, ")") + f + R"(": true)";
  return R"([{"type": "ShowInterstitialAdsScipt")" + fields + "}]";
}

class PlacementWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(PlacementWalk, AsksAtMostOnceAtTheFirstMatchingRow) {
  const WalkCase& c = GetParam();
  PlacementAds a;
  a.Start({"AdInter"});
  for (const char* key : c.remote) a.Switch(key, true);
  a.FullScreenReady();
  engine::SceneObject& screen = a.Screen(PlacementText(c.own));
  screen.SetActive(true);
  EXPECT_EQ(a.MediationInterstitials(), c.mediation);
  EXPECT_EQ(a.DirectInterstitials(), c.direct);
}

const WalkCase kWalks[] = {
    {"NoSwitchOn", {}, {"FirstMenuAd", "IsPauesAds"}, 0, 0},
    {"OwnSwitchWithRemoteOff", {"IsPauesAds"}, {}, 0, 0},
    {"RemoteSwitchWithoutOwn", {"IsMainMenuOneAds"}, {"SecondMenuAd"}, 0, 0},
    // Menu and intro rows: the remote network switch chooses the network.
    {"MenuOneMediation", {"IsMainMenuOneAds"}, {"FirstMenuAd"}, 1, 0},
    {"MenuOneDirect", {"IsMainMenuOneAds"}, {"FirstMenuAd", "FirstMenuAdAdmob"}, 0, 1},
    {"MenuTwoMediation", {"IsMainMenuTwoAds"}, {"SecondMenuAd"}, 1, 0},
    {"MenuTwoDirect", {"IsMainMenuTwoAds"}, {"SecondMenuAd", "SecondMenuAdAdmob"}, 0, 1},
    {"MenuThreeMediation", {"IsMainMenuThreeAds"}, {"thirdMenuAd"}, 1, 0},
    {"MenuThreeDirect", {"IsMainMenuThreeAds"}, {"thirdMenuAd", "thirdMenuAdAdmob"}, 0, 1},
    {"MenuFourMediation", {"IsMainMenuFourthAds"}, {"FourthMenuAd"}, 1, 0},
    {"MenuFourDirect", {"IsMainMenuFourthAds"}, {"FourthMenuAd", "FourthMenuAdAdmob"}, 0, 1},
    {"MenuFiveMediation", {"IsMainMenuFiveAds"}, {"FiveMenuAd"}, 1, 0},
    {"MenuFiveDirect", {"IsMainMenuFiveAds"}, {"FiveMenuAd", "FiveMenuAdAdmob"}, 0, 1},
    {"FirstIntroMediation", {"IsFirstGameIntroAd"}, {"FirstGameIntroAd"}, 1, 0},
    {"FirstIntroDirect", {"IsFirstGameIntroAd"}, {"FirstGameIntroAd", "FirstGameIntroAdAdmob"}, 0, 1},
    {"SecondIntroMediation", {"IsSecondGameIntroAd"}, {"SecondGameIntroAd"}, 1, 0},
    {"SecondIntroDirect", {"IsSecondGameIntroAd"}, {"SecondGameIntroAd", "SecondGameIntroAdAdmob"}, 0, 1},
    // A network switch of one row does not move another row to the direct network.
    {"NetworkSwitchOfAnotherRow", {"IsMainMenuOneAds"}, {"FirstMenuAd", "SecondMenuAdAdmob"}, 1, 0},
    // The other rows always ask the mediation network.
    {"Exit", {"IsExitAds"}, {"IsExitAds"}, 1, 0},
    {"Pause", {"IsPauesAds"}, {"IsPauesAds"}, 1, 0},
    {"Fail", {"IsLevelFailAds"}, {"IsFailAds"}, 1, 0},
    {"Complete", {"IsLevelCompleteAds"}, {"IsCompleteAds"}, 1, 0},
    {"Other", {"IsGameOtherAds"}, {"IsOtherAds"}, 1, 0},
    {"FailWithOnlyPauseRemote", {"IsLevelFailAds"}, {"IsPauesAds"}, 0, 0},
    // A row with its remote switch off does not stop the walk.
    {"MenuOffThenPause", {"IsMainMenuOneAds", "IsPauesAds"}, {"IsPauesAds"}, 1, 0},
    {"MenuOffDirectSwitchOnThenExit", {"IsMainMenuTwoAds", "IsExitAds"}, {"SecondMenuAdAdmob", "IsExitAds"}, 1, 0},
    {"EveryRowOffButTheLast",
     {"IsMainMenuOneAds", "IsFirstGameIntroAd", "IsPauesAds", "IsGameOtherAds"},
     {"IsOtherAds"},
     1,
     0},
    // The first match ends the walk: one request however many rows would match.
    {"FirstMatchOnly", {"IsMainMenuOneAds", "IsPauesAds"}, {"FirstMenuAd", "FirstMenuAdAdmob", "IsPauesAds"}, 0, 1},
    {"AllRowsMatch",
     {"IsMainMenuOneAds", "IsMainMenuTwoAds", "IsExitAds", "IsPauesAds", "IsLevelFailAds", "IsGameOtherAds"},
     {"FirstMenuAd", "SecondMenuAd", "IsExitAds", "IsPauesAds", "IsFailAds", "IsOtherAds"},
     1,
     0},
    // The intro rows come before exit although they are declared last.
    {"IntroBeforeExit",
     {"IsExitAds", "IsSecondGameIntroAd"},
     {"IsExitAds", "SecondGameIntroAd", "SecondGameIntroAdAdmob"},
     0,
     1},
    {"MenuFiveBeforeIntro",
     {"IsMainMenuFiveAds", "IsFirstGameIntroAd"},
     {"FiveMenuAd", "FirstGameIntroAd", "FirstGameIntroAdAdmob"},
     1,
     0},
};

INSTANTIATE_TEST_SUITE_P(InterstitialPlacement, PlacementWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterstitialPlacement, AsksAgainAtEveryEnableAndNeverOnDisable) {
  PlacementAds a;
  a.Start({"AdInter", "IsPauesAds"});
  a.FullScreenReady();
  engine::SceneObject& screen = a.Screen(PlacementText({"IsPauesAds"}));
  for (int shown = 1; shown <= 3; ++shown) {
    screen.SetActive(true);
    a.FullScreenReady();  // a shown ad stops being ready
    EXPECT_EQ(a.MediationInterstitials(), shown);
    screen.SetActive(false);
    EXPECT_EQ(a.MediationInterstitials(), shown);
  }
}

TEST(InterstitialPlacement, ReadsTheRemoteSwitchesWhenItIsEnabled) {
  PlacementAds a;
  a.Start({"AdInter"});
  a.FullScreenReady();
  engine::SceneObject& screen = a.Screen(PlacementText({"IsLevelFailAds"}));
  screen.SetActive(true);
  EXPECT_EQ(a.MediationInterstitials(), 0);
  screen.SetActive(false);
  a.Switch("IsFailAds", true);
  screen.SetActive(true);
  EXPECT_EQ(a.MediationInterstitials(), 1);
}

TEST(InterstitialPlacement, DoesNothingWithoutTheRemoteConfiguration) {
  PlacementAds a;
  a.Start({"AdInter", "IsPauesAds"});
  a.FullScreenReady();
  RemoteConfigurationSetting::instance = nullptr;
  engine::SceneObject& screen = a.Screen(PlacementText({"IsPauesAds"}));
  screen.SetActive(true);
  EXPECT_EQ(a.MediationInterstitials(), 0);
  EXPECT_EQ(a.log->Count("Inters AppLovin Show Call"), 0);
}

TEST(InterstitialPlacement, DoesNothingWithoutTheManager) {
  PlacementAds a;
  ads_test::AdsEngine& e = a;
  e.Attach(R"({"objects": [{"name": "Remote", "components": [{"type": "RemoteConfigurationSetting"}]}]})");
  a.Steps(1);
  engine::SceneObject& screen = a.Screen(PlacementText({"IsPauesAds"}));
  screen.SetActive(true);
  EXPECT_EQ(a.s.mediation().CallCount("ShowInterstitial"), 0);
  EXPECT_EQ(a.log->Count("Inters AppLovin Show Call"), 0);
}

}  // namespace
