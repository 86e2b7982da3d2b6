// The gameplay ad break: the countdown from the remote interval (or 60 s), the "Ad in: " label
// and the overlay of the last five seconds, a break panel picked at random by the seeded random
// numbers, time frozen one second later, the "AdBreaktime" count and its analytics event, the
// two close actions, re-enabling during a break, a close before the freeze, and a break with no
// panel to show, which does not start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PlacementAds.h"
#include "game/placements/InapLoop.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/UI.h"

namespace {

using placement_test::PlacementAds;
using placement_test::R;
using testing_support::kFrame;

// Builds the scene text: one "Break" object whose component refers to its own children by path.
// The two strings separate entries differently: `list` starts empty, so its comma comes only from
// the second panel on, while each `children` entry leads with a comma because it follows "Label".
// With 2 panels the list is Panel0, Panel1; with 0 both strings stay empty and the text is still
// well formed.
std::string BreakText(int panels) {
  std::string list, children;
  for (int i = 0; i < panels; ++i) {
    list += std::string(i ? ", " : "") + R"({"ref": "Break/Panel)" + std::to_string(i) + R"("})";
    children += R"(, {"name": "Panel)" + std::to_string(i) + R"(", "active": false})";
  }
  return R"({"objects": [{"name": "Break", "components": [{"type": "InapLoop", "inappanels": [)" + list +
         R"(], "adbreak": {"ref": "Break/Overlay"},
          "breaktime": {"ref": "Break/Overlay/Seconds", "component": "Text"},
          "time": {"ref": "Break/Label", "component": "Text"}}],
        "children": [{"name": "Overlay", "active": false, "children": [{"name": "Seconds", "components": [{"type": "Text"}]}]},
                     {"name": "Label", "components": [{"type": "Text"}]})" +
         children + "]}]}";
}

struct AdBreak : PlacementAds {
  /// @brief The manager started with `switches`, analytics up, the remote interval `interval`,
  /// then the break component with `panels` panels created and enabled.
  explicit AdBreak(float interval = 30.f, int panels = 2, std::initializer_list<const char*> switches = {"AdInter"}) {
    Start(switches);
    EXPECT_TRUE(s.analytics().CompleteDependencyCheck(services::DependencyStatus::Available));
    Steps(2);
    // Set before the component is attached, because the component takes its interval when it is
    // enabled; a later change would only count at the next enable.
    Remote().inGameAD = interval;
    FullScreenReady();
    Attach(BreakText(panels));
  }
  // Dereferences without a check, so call it only while the component can be found.
  [[nodiscard]] InapLoop& Loop() const { return *engine.FindObjectOfType<InapLoop>(); }
  // The path is relative to "Break" and must lead to an active object, since the result is
  // dereferenced unchecked.
  [[nodiscard]] engine::SceneObject& Part(const std::string& path) const { return *engine.Find("Break")->Find(path); }
  [[nodiscard]] engine::SceneObject* PanelObject(int i) const {
    // Inactive objects are not found by path; the list holds them.
    return Loop().inappanels[static_cast<std::size_t>(i)].Get();
  }
  [[nodiscard]] std::string Label() const { return Part("Label").GetComponent<engine::Text>()->text; }
  // Goes through the component's own reference, because the hidden overlay cannot be found by
  // path.
  [[nodiscard]] bool OverlayUp() const { return Loop().adbreak->ActiveSelf(); }
  [[nodiscard]] std::string Seconds() const { return Loop().breaktime->text; }
  /// @brief Panels shown now.
  [[nodiscard]] std::vector<int> Shown() const {
    std::vector<int> out;
    // The reference is tested before use: a destroyed panel keeps its place in the list but has no
    // object to ask.
    for (std::size_t i = 0; i < Loop().inappanels.size(); ++i)
      if (Loop().inappanels[i] && Loop().inappanels[i]->ActiveSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  /// @brief Steps until a break panel is up; the frames it took (-1: none within `limit` s).
  int UntilBreak(float limit = 200.f) {
    // Steps first and looks afterwards, so the result is at least 1 even when a break is already
    // up. Close the previous break before waiting for the next one. The default limit of 200 s is
    // about 12000 frames.
    for (int frame = 1; frame <= static_cast<int>(limit / kFrame); ++frame) {
      Steps(1);
      if (Loop().stop) return frame;
    }
    // Callers that multiply the result by the frame time get a slightly negative number here, far
    // outside their tolerance, so a missing break still fails them.
    return -1;
  }
  [[nodiscard]] std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& e : s.analytics().Events()) out.push_back(e.name);
    return out;
  }
  [[nodiscard]] float Scale() const { return engine.time().timeScale(); }
};

// --- The countdown --------------------------------------------------------------------------

TEST(AdBreak, CountsDownWithTheLabelThenTheOverlayThenAPanel) {
  AdBreak a(30.f);
  // One frame leaves about 29.98 s, and the label shows whole seconds rounded down: 29.
  a.Steps(1);
  EXPECT_EQ(a.Label(), "Ad in: 29");
  EXPECT_FALSE(a.OverlayUp());
  // About 5.6 s left: no overlay yet.
  const int early = static_cast<int>(24.4f / kFrame);
  // About 1464 frames. The label already reads 5 while the overlay is still down, so the overlay
  // goes by the remaining time being under 5 s, not by the number shown.
  a.Steps(early);
  EXPECT_FALSE(a.OverlayUp());
  EXPECT_EQ(a.Label(), "Ad in: 5");
  // About 4.6 s left.
  const int later = static_cast<int>(1.f / kFrame);
  a.Steps(later);
  EXPECT_TRUE(a.OverlayUp());
  EXPECT_EQ(a.Seconds(), "4");
  EXPECT_EQ(a.Label(), "Ad in: 4");
  EXPECT_TRUE(a.Shown().empty());
  // Adds every frame stepped since the start, so the sum should be about 1800 frames for 30 s,
  // give or take three.
  const int frames = 1 + early + later + a.UntilBreak();
  EXPECT_NEAR(frames * kFrame, 30.f, 3 * kFrame);
}

struct IntervalCase {
  const char* name;
  // Found by the test library through the argument's type; failures then print the case's name
  // instead of its raw bytes.
  friend void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }
  float inGameAD;
  bool remote;  // the remote configuration is there
  // The interval expected in both timer fields.
  float seconds;
};

class BreakInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(BreakInterval, IsTheRemoteValueWhenAboveZeroElseSixtySeconds) {
  const IntervalCase& c = GetParam();
  // Uses the plain base fixture because the remote value has to be changed, or removed, before the
  // component exists.
  PlacementAds p;
  p.Start();
  p.Remote().inGameAD = c.inGameAD;
  if (!c.remote) RemoteConfigurationSetting::instance = nullptr;
  p.Attach(BreakText(1));
  const InapLoop& loop = *p.engine.FindObjectOfType<InapLoop>();
  // No frame is stepped after attaching, so the countdown has not begun and exact equality holds
  // for both fields.
  EXPECT_EQ(loop.SetTimer, c.seconds);
  EXPECT_EQ(loop.MissionTimer, c.seconds);
}

// NaN is not above zero in any comparison, so it must fall back to 60 s as zero does. "NoRemote"
// carries a usable 30 to show that the value is not taken once the configuration is gone.
const IntervalCase kIntervals[] = {
    {"Remote", 30.f, true, 30.f},   {"Long", 90.f, true, 90.f},      {"Zero", 0.f, true, 60.f},
    {"Negative", -5.f, true, 60.f}, {"NotANumber", NAN, true, 60.f}, {"NoRemote", 30.f, false, 60.f},
};

INSTANTIATE_TEST_SUITE_P(AdBreak, BreakInterval, ::testing::ValuesIn(kIntervals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdBreak, ALongIntervalLeavesTheLabelAloneUntilUnderSixtySeconds) {
  AdBreak a(90.f);
  a.Part("Label").GetComponent<engine::Text>()->text = "as set";
  // 29 s of 90 leave about 61, still too many for the label; two more seconds bring it to about
  // 59.
  a.Steps(static_cast<int>(29.f / kFrame));
  EXPECT_EQ(a.Label(), "as set");
  a.Steps(static_cast<int>(2.f / kFrame));
  EXPECT_EQ(a.Label(), "Ad in: 59");
}

TEST(AdBreak, TheCountdownStandsStillWhileTheGameIsPaused) {
  AdBreak a(30.f);
  a.Steps(10);
  const float left = a.Loop().MissionTimer;
  a.engine.time().SetTimeScale(0.f);
  // Sixty seconds of frames is twice the interval, so a countdown that ignored the time scale
  // would have reached a break.
  a.Steps(static_cast<int>(60.f / kFrame));
  EXPECT_EQ(a.Loop().MissionTimer, left);
  EXPECT_TRUE(a.Shown().empty());
}

// --- The break ------------------------------------------------------------------------------

TEST(AdBreak, ShowsOnePanelFreezesTimeASecondLaterCountsAndReports) {
  AdBreak a(10.f);
  ASSERT_GT(a.UntilBreak(), 0);
  // Taken on the break's first frame, to compare with the texts after the long frozen stretch.
  const std::string label = a.Label(), seconds = a.Seconds();
  EXPECT_EQ(a.Shown(), std::vector<int>{a.Loop().currentpanel});
  EXPECT_FALSE(a.OverlayUp());
  // The default of -1 tells a count that was never written from a written 0.
  EXPECT_EQ(a.engine.prefs().GetInt("AdBreaktime", -1), 1);
  EXPECT_EQ(a.Events(), std::vector<std::string>{"hollowvigil1"});
  // 0.9 s is short of the one-second delay; the next 0.2 s brings it to about 1.1 s, past it.
  a.Steps(static_cast<int>(0.9f / kFrame));
  EXPECT_EQ(a.Scale(), 1.f);
  a.Steps(static_cast<int>(0.2f / kFrame));
  EXPECT_EQ(a.Scale(), 0.f);
  // Frozen, the break holds: the labels keep their texts, nothing more is counted.
  a.Steps(static_cast<int>(30.f / kFrame));
  EXPECT_EQ(a.Label(), label);
  EXPECT_EQ(a.Seconds(), seconds);
  EXPECT_EQ(a.Shown().size(), 1u);
  EXPECT_EQ(a.engine.prefs().GetInt("AdBreaktime", -1), 1);
}

TEST(AdBreak, StartsOnTheFrameAfterTheTimerFallsBelowZero) {
  AdBreak a(1.f);
  a.Steps(60);  // 1 s of 1/60 s frames: the timer is at about zero
  // Sixty float subtractions may end slightly above or below zero, so the exact frame is searched
  // for; the bound of 10 keeps a stuck timer from looping forever.
  int frames = 0;
  while (a.Loop().MissionTimer >= 0.f && frames < 10) a.Steps(1), ++frames;
  EXPECT_TRUE(a.Loop().MissionTimer < 0.f);
  EXPECT_FALSE(a.Loop().stop);  // below zero now: ready at the next frame
  a.Steps(1);
  EXPECT_TRUE(a.Loop().OnceActive);
  EXPECT_TRUE(a.Loop().stop);
}

TEST(AdBreak, EachBreakCountsOneMoreAndANewComponentStartsAgainAtOne) {
  {
    AdBreak a(5.f);
    for (int n = 1; n <= 3; ++n) {
      ASSERT_GT(a.UntilBreak(), 0);
      // Without the close `stop` would stay set, and the next wait would return after one frame
      // with no new break counted.
      a.Loop().Cross();
    }
    EXPECT_EQ(a.engine.prefs().GetInt("AdBreaktime", -1), 3);
    EXPECT_EQ(a.Events(), (std::vector<std::string>{"hollowvigil1", "hollowvigil2", "hollowvigil3"}));
    // The scene again: a new component.
    a.engine.Destroy(a.engine.Find("Break"));
    // Lets the destruction take effect before a second "Break" is attached, so that lookups by
    // name and type reach the new one.
    a.Steps(1);
    a.Attach(BreakText(2));
    // The new component has written 0 over the stored 3; an untouched key would still read 3.
    EXPECT_EQ(a.engine.prefs().GetInt("AdBreaktime", -1), 0);
    ASSERT_GT(a.UntilBreak(), 0);
    EXPECT_EQ(a.Events().back(), "hollowvigil1");
  }
}

TEST(AdBreak, PicksThePanelWithTheSeededRandomNumbers) {
  std::vector<int> picks[2];
  for (auto& run : picks) {
    AdBreak a(2.f, 3);
    // Seeded before the first pick, so both runs draw the same sequence in their separate engines.
    a.engine.random().Seed(7);
    for (int n = 0; n < 24; ++n) {
      ASSERT_GT(a.UntilBreak(), 0);
      // Comparing the whole list also catches a panel left up from an earlier break.
      ASSERT_EQ(a.Shown(), std::vector<int>{a.Loop().currentpanel});
      run.push_back(a.Loop().currentpanel);
      a.Loop().Cross();
    }
  }
  EXPECT_EQ(picks[0], picks[1]);
  for (int panel = 0; panel < 3; ++panel)
    EXPECT_NE(std::count(picks[0].begin(), picks[0].end(), panel), 0) << "panel " << panel << " never picked";
}

// --- Closing --------------------------------------------------------------------------------

struct CloseCase {
  const char* name;
  friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
  bool inapCross;  // else Cross
  bool otherAds;
  // Applied just before the close, not during the countdown.
  R reach;
  // Interstitials expected from the mediation network over the whole test, so one shown by the
  // break itself would count too.
  int interstitials;
};

class BreakClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(BreakClose, EndsTheBreakRestartsTheCountdownAndResumesTime) {
  const CloseCase& c = GetParam();
  AdBreak a(10.f);
  a.Switch("IsOtherAds", c.otherAds);
  ASSERT_GT(a.UntilBreak(), 0);
  // Past the one-second freeze, so the close has stopped time to resume.
  a.Steps(static_cast<int>(1.5f / kFrame));
  ASSERT_EQ(a.Scale(), 0.f);
  a.Reach(c.reach);
  if (c.inapCross)
    a.Loop().InapCross();
  else
    a.Loop().Cross();
  EXPECT_EQ(a.MediationInterstitials(), c.interstitials);
  EXPECT_EQ(a.Scale(), 1.f);
  EXPECT_TRUE(a.Shown().empty());
  EXPECT_FALSE(a.OverlayUp());
  EXPECT_FALSE(a.Loop().stop);
  EXPECT_FALSE(a.Loop().OnceActive);
  EXPECT_EQ(a.Loop().MissionTimer, 10.f);
  // The next break comes a whole interval later.
  EXPECT_NEAR(a.UntilBreak() * kFrame, 10.f, 3 * kFrame);
}

// InapCross needs both the switch and a connection, and either kind of connection will do. The
// Cross row has both and still expects none.
const CloseCase kCloses[] = {
    {"InapCrossAsksForTheInterstitial", true, true, R::ReachableViaLocalAreaNetwork, 1},
    {"InapCrossOverCarrierData", true, true, R::ReachableViaCarrierDataNetwork, 1},
    {"InapCrossWithOtherAdsOff", true, false, R::ReachableViaLocalAreaNetwork, 0},
    {"InapCrossOffline", true, true, R::NotReachable, 0},
    {"CrossNeverAsks", false, true, R::ReachableViaLocalAreaNetwork, 0},
};

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(AdBreak, BreakClose, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdBreak, ACloseBeforeTheFreezeCancelsIt) {
  for (const bool inapCross : {true, false}) {
    AdBreak a(10.f);
    ASSERT_GT(a.UntilBreak(), 0);
    a.Steps(static_cast<int>(0.5f / kFrame));
    inapCross ? a.Loop().InapCross() : a.Loop().Cross();
    // Runs past the moment the freeze was due, yet stays well inside the new 10 s interval, so no
    // second break can interfere.
    a.Steps(static_cast<int>(2.f / kFrame));
    EXPECT_EQ(a.Scale(), 1.f) << (inapCross ? "InapCross" : "Cross");
    EXPECT_TRUE(a.Shown().empty());
  }
}

TEST(AdBreak, ReEnablingDuringABreakResetsTheTimerButNotTheBreak) {
  AdBreak a(10.f);
  ASSERT_GT(a.UntilBreak(), 0);
  const int panel = a.Loop().currentpanel;
  // Lets the freeze happen first; a call still pending could stop time again after the test
  // unfreezes it.
  a.Steps(static_cast<int>(1.5f / kFrame));
  // Differs from the first interval, so the reset of the timer can be seen.
  a.Remote().inGameAD = 20.f;
  a.engine.Find("Break")->SetActive(false);
  ASSERT_FALSE(a.engine.Find("Break"));
  // The inactive object is not found by name, so it is looked up among the roots.
  for (engine::SceneObject* root : a.engine.RootObjects())
    if (root->Name() == "Break") root->SetActive(true);
  EXPECT_EQ(a.Loop().SetTimer, 20.f);
  EXPECT_EQ(a.Loop().MissionTimer, 20.f);
  EXPECT_TRUE(a.Loop().stop);
  EXPECT_TRUE(a.Loop().OnceActive);
  // Standing still until the break is closed (time is frozen; unfreeze to be sure it is the
  // break that holds the countdown).
  a.engine.time().SetTimeScale(1.f);
  a.Steps(static_cast<int>(5.f / kFrame));
  EXPECT_EQ(a.Loop().MissionTimer, 20.f);
  EXPECT_EQ(a.Shown(), std::vector<int>{panel});
  a.Loop().Cross();
  EXPECT_NEAR(a.UntilBreak() * kFrame, 20.f, 3 * kFrame);
}

// --- No panel to show -----------------------------------------------------------------------

TEST(AdBreak, WithoutPanelsNoBreakStarts) {
  AdBreak a(10.f, 0);
  a.Steps(static_cast<int>(11.f / kFrame));
  EXPECT_FALSE(a.Loop().stop);
  EXPECT_FALSE(a.OverlayUp());
  // The 0 written at the start, not the -1 default: the failed break was not counted.
  EXPECT_EQ(a.engine.prefs().GetInt("AdBreaktime", -1), 0);
  EXPECT_TRUE(a.Events().empty());
  EXPECT_EQ(a.Errors().size(), 1u);
  // Longer than the freeze delay, so a freeze scheduled in spite of the failed break would show.
  a.Steps(static_cast<int>(2.f / kFrame));
  EXPECT_EQ(a.Scale(), 1.f);
  // Closing with nothing to close touches nothing out of the list.
  a.Loop().InapCross();
  a.Loop().Cross();
  EXPECT_EQ(a.Scale(), 1.f);
}

TEST(AdBreak, PanelsThatAreGoneTakeNoPartAndNoneLeftMeansNoBreak) {
  AdBreak a(5.f, 3);
  a.engine.Destroy(a.PanelObject(0));
  a.engine.Destroy(a.PanelObject(2));
  a.Steps(1);
  for (int n = 0; n < 5; ++n) {
    ASSERT_GT(a.UntilBreak(), 0);
    // If gone entries could still be drawn, five picks in a row of panel 1 would have a chance of
    // only 1 in 243.
    EXPECT_EQ(a.Loop().currentpanel, 1);
    a.Loop().Cross();
  }
  a.engine.Destroy(a.PanelObject(1));
  a.Steps(static_cast<int>(7.f / kFrame));
  EXPECT_FALSE(a.Loop().stop);
  EXPECT_EQ(a.engine.prefs().GetInt("AdBreaktime", -1), 5);
  // One error in total: the five breaks with a single panel left reported none.
  EXPECT_EQ(a.Errors().size(), 1u);
  EXPECT_EQ(a.Scale(), 1.f);
}

TEST(AdBreak, TheFreezeIsADelayedCallByName) {
  AdBreak a(5.f);
  ASSERT_GT(a.UntilBreak(), 0);
  // The delayed call is looked up by this string, so renaming the method means changing it here
  // too.
  EXPECT_TRUE(a.Loop().IsInvoking("timestop"));
}

}  // namespace
