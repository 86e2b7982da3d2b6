// The connectivity check: reachability is ignored for the first 30 % of the bar, the
// no-internet panel follows the connection after that, try-again empties the bar, and the
// main menu loads about one second after a full bar on a device that is online.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FrontendScene.h"
#include "game/frontend/QuenbrookSplash.h"
#include "platform/engine/Device.h"
#include "platform/engine/UI.h"

using engine::NetworkReachability;
using frontend_test::FrontendEngine;
using frontend_test::kFrame;

namespace {

// Without `waitTime` the field is left out of the file.
std::string CheckScene(std::optional<float> waitTime) {
  // Doubled braces are literal JSON braces to fmt; the lone pair before noInternetPanel is the
  // only slot. It takes either a whole loadingWaitTime entry with its trailing comma or nothing,
  // so the JSON stays valid both ways. Check is a root beside Canvas, so its refs are paths from a
  // root object, and the panel starts inactive.
  return fmt::format(R"({{"objects": [
      {{"name": "Check", "components": [
        {{"type": "Quenbrook.Splash", "loadingSlider": {{"ref": "Canvas/Bar"}}, "loadingBarText": {{"ref": "Canvas/Percent"}},
          {}"noInternetPanel": {{"ref": "Canvas/NoInternet"}}}}]}},
      {{"name": "Canvas", "components": [{{"type": "Canvas"}}], "children": [
        {{"name": "Bar", "components": [{{"type": "Image", "filled": true}}]}},
        {{"name": "Percent", "components": [{{"type": "Text", "text": "loading"}}]}},
        {{"name": "NoInternet", "active": false, "children": [
          {{"name": "TryAgain", "components": [{{"type": "Button", "onClick": [
            {{"target": {{"ref": "Check"}}, "component": "Quenbrook.Splash", "op": "OnClick_TryAgain"}}]}}]}}]}}]}}]}})",
                     waitTime ? fmt::format(R"("loadingWaitTime": {}, )", *waitTime) : "");
}

// The device is online unless a test calls Reach, because FrontendEngine overrides reachability to
// a local network when it is built. Tests that start offline call Reach before Open, since Open
// already runs one frame.
class ConnectivityCheck : public ::testing::Test {
 protected:
  /// @brief By default the scene leaves the wait time to the component: 14 s.
  void Open(std::optional<float> waitTime = std::nullopt) {
    // The scene text has to be registered before the load, and the objects exist only after Open
    // has run the first frame, so the lookups come last. The tests read these pointers only while
    // Connectivity is the active scene.
    f.Scene("Connectivity", CheckScene(waitTime));
    f.Open("Connectivity");
    check = f.Get<Quenbrook::Splash>("Check");
    bar = f.Get<engine::Image>("Canvas/Bar");
    label = f.Get<engine::Text>("Canvas/Percent");
  }
  void Reach(NetworkReachability r) { f.engine.device().OverrideReachability(r); }
  bool PanelShown() { return f.Shown("Canvas/NoInternet"); }

  FrontendEngine f;
  Quenbrook::Splash* check = nullptr;
  engine::Image* bar = nullptr;
  engine::Text* label = nullptr;
};

// Open has already run one frame, so 4.1 s more gives about 4.117 s, or 29.4 % of 14 s, just short
// of the limit. The further 0.2 s makes about 4.317 s, or 30.8 %, and the panel appears.
TEST_F(ConnectivityCheck, OfflineDeviceFillsNormallyUntilThirtyPercentThenShowsThePanel) {
  Reach(NetworkReachability::NotReachable);
  Open();
  f.Seconds(4.1f);
  EXPECT_FALSE(PanelShown());
  EXPECT_NEAR(bar->fillAmount(), (kFrame + 4.1f) / 14.f, 1e-4f);
  f.Seconds(0.2f);  // past 4.2 s, 30 % of 14 s
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(check->InternetAvailable());
}

// Before the limit InternetAvailable is false even with a connection, so false there means not
// looked at yet rather than offline.
TEST_F(ConnectivityCheck, OnlineDeviceIsNotLookedAtBeforeThirtyPercent) {
  Open();
  f.Seconds(4.1f);
  EXPECT_FALSE(check->InternetAvailable());
  f.Seconds(0.2f);
  EXPECT_TRUE(check->InternetAvailable());
  EXPECT_FALSE(PanelShown());
}

TEST_F(ConnectivityCheck, PanelFollowsReachabilityEveryFrame) {
  Open();
  f.Seconds(5.f);
  // The five seconds put the bar past 4.2 s, where reachability counts. The sequence flips between
  // offline and online at each entry and uses both kinds of connection, so a state left over from
  // the previous frame would fail the next check.
  const NetworkReachability sequence[] = {
      NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
      NetworkReachability::NotReachable, NetworkReachability::ReachableViaLocalAreaNetwork};
  for (NetworkReachability r : sequence) {
    Reach(r);
    f.Steps(1);
    const bool online = r != NetworkReachability::NotReachable;
    EXPECT_EQ(PanelShown(), !online) << static_cast<int>(r);
    EXPECT_EQ(check->InternetAvailable(), online) << static_cast<int>(r);
  }
}

TEST_F(ConnectivityCheck, OnlineDeviceLoadsTheMainMenuAboutOneSecondAfterAFullBar) {
  Open();
  const int full = f.FramesUntil([&] { return bar->fillAmount() >= 1.f; }, 2000);
  // The added 1 is the frame that Open ran: 14 s at 60 frames a second is 840 frames. The
  // tolerance of one frame absorbs rounding in the summed frame times.
  EXPECT_NEAR(1 + full, 840, 1);  // 14 s
  EXPECT_EQ(label->text, "100%");
  EXPECT_TRUE(check->SceneCalled());
  const int load = f.FramesUntil([&] { return f.Active() != "Connectivity"; }, 200);
  EXPECT_EQ(f.Active(), "MainMenu");
  // Counted from the frame in which the bar became full: 60 frames for the one-second wait and one
  // more for the scene change to show.
  EXPECT_NEAR(load, 61, 1);
}

TEST_F(ConnectivityCheck, FullBarWaitsOfflineAndLoadsByItselfOnceTheConnectionReturns) {
  Reach(NetworkReachability::NotReachable);
  Open();
  // Thirty seconds is more than twice the fill time, so a full bar alone would have had ample time
  // to start the load.
  f.Seconds(30.f);
  EXPECT_EQ(f.Active(), "Connectivity");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(label->text, "100%");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
  EXPECT_FALSE(check->SceneCalled());

  Reach(NetworkReachability::ReachableViaCarrierDataNetwork);
  // A single frame with the connection back is enough to start the load and hide the panel. The
  // one-second wait begins here, not when the bar became full, hence the same 61 frames below.
  f.Steps(1);
  EXPECT_TRUE(check->SceneCalled());
  EXPECT_FALSE(PanelShown());
  const int load = f.FramesUntil([&] { return f.Active() != "Connectivity"; }, 200);
  EXPECT_EQ(f.Active(), "MainMenu");
  EXPECT_NEAR(load, 61, 1);
}

TEST_F(ConnectivityCheck, TryAgainEmptiesTheBarAndHidesThePanelUntilThirtyPercentAgain) {
  Reach(NetworkReachability::NotReachable);
  Open();
  f.Seconds(20.f);
  ASSERT_TRUE(PanelShown());
  // The click goes through the onClick entry in the scene text, so it also covers finding
  // OnClick_TryAgain by name. No frame is stepped before the checks, so the reset must take effect
  // within the click itself.
  f.Get<engine::Button>("Canvas/NoInternet/TryAgain")->Click();
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(check->ElapsedTime(), 0.f);
  EXPECT_EQ(bar->fillAmount(), 0.f);
  EXPECT_EQ(label->text, "00%");

  // The reset fell between frames, so unlike after Open there is no extra frame: 4.1 s is 29.3 %
  // and 4.3 s is 30.7 %.
  f.Seconds(4.1f);
  EXPECT_FALSE(PanelShown());
  f.Seconds(0.2f);
  EXPECT_TRUE(PanelShown());
}

TEST_F(ConnectivityCheck, LosingTheConnectionAfterTheLoadStartedStillLoads) {
  Open();
  f.FramesUntil([&] { return check->SceneCalled(); }, 2000);
  Reach(NetworkReachability::NotReachable);
  // 1.1 s is 66 frames, a few more than the 61 the load needs once SceneCalled is true.
  f.Seconds(1.1f);
  EXPECT_EQ(f.Active(), "MainMenu");
}

TEST_F(ConnectivityCheck, StandsStillAtTimeScaleZero) {
  Open();
  f.Seconds(2.f);
  // The device is online, so only the stopped clock can hold the bar back. The comparison is exact
  // because no scaled time may be added at all.
  f.engine.time().SetTimeScale(0.f);
  const float before = bar->fillAmount();
  f.Seconds(30.f);
  EXPECT_EQ(bar->fillAmount(), before);
  EXPECT_EQ(f.Active(), "Connectivity");
}

// --- Label ---

struct LabelCase {
  const char* name;
  float seconds;  // of an 8 s wait after the first frame, in quarter seconds; the scene
                  // changes about 1 s after the bar is full, so stay below 9
  const char* label;
};

class ConnectivityLabel : public ConnectivityCheck, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ConnectivityLabel, ShowsAtLeastTwoDigitsAndAPercentSign) {
  Open(8.f);
  EXPECT_EQ(label->text, "00%");  // after the first frame, 0.2 %
  f.Seconds(GetParam().seconds, 0.25f);
  EXPECT_EQ(label->text, GetParam().label);
}

// The first frame adds about 0.017 s to each case. SixPercent is 0.517 / 8 = 6.5 %, shown as 06%;
// Quarter is 2.017 / 8 = 25.2 %. Full reaches 8.017 s, slightly over 100 %, and must still read
// 100%. PastFull is 0.75 s later, inside the one-second wait, so the label still exists.
INSTANTIATE_TEST_SUITE_P(Percentages, ConnectivityLabel,
                         ::testing::Values(LabelCase{"SixPercent", 0.5f, "06%"}, LabelCase{"Quarter", 2.f, "25%"},
                                           LabelCase{"Full", 8.f, "100%"}, LabelCase{"PastFull", 8.75f, "100%"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wait time of 0 does not stop the scene from staging; it is reported by the separate problem
// check. Expecting exactly one problem also shows that the rest of CheckScene raises none.
TEST(ConnectivitySceneCheck, ReportsAWaitTimeThatIsNotPositive) {
  FrontendEngine f;
  testing_support::SceneFixture scene(f.engine, "Connectivity.json");
  ASSERT_TRUE(scene.Stage(CheckScene(0.f))) << scene.error;
  const auto problems = scene.Problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("loadingWaitTime must be above 0"), std::string::npos) << problems[0];
}

}  // namespace
