// The mediation network's banners and medium rectangle: what each set-up creates by its
// switches (adaptive shape, slot 2 never adaptive), the show operations' three tests
// (reachability, switch, loaded flag), the handlers (flags, the code's name, clicks, slot 2's
// notifications also driving slot 1), moving, hiding, and handlers registered once per run.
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
using testing::IsEmpty;

// --- Creation at set-up ---------------------------------------------------------------------

enum class Unit { Banner, Banner2, MRec };

// One row of the set-up table. The switches are on when the fetch completes, and `doubleBanner` is
// the manager's own setting for slot 2. `calls` is the complete ordered list of calls naming
// `unit`, so an empty list means that set-up must leave this ad unit alone.
struct CreationCase {
  const char* name;
  friend void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }
  std::vector<const char*> switches;
  bool doubleBanner;
  Unit unit;
  std::vector<std::string> calls;  // "<unit>" stands for the unit's id
  std::vector<std::string> lines;
};

class Creation : public ::testing::TestWithParam<CreationCase> {};

// The boot sequence is written out here because `Start` clears the calls and the log after the
// started notification, and what that notification causes is exactly what this test compares.
TEST_P(Creation, FollowsTheSwitchesAndTheShape) {
  const CreationCase& c = GetParam();
  MediationAds a;
  a.Attach(ads_test::kMediationBootText);
  a.Steps(1);
  a.s.initializer().Succeed();
  a.Steps(1);
  // The switches must be in place before the fetch completes, and the fetch before the started
  // notification, because set-up decides by the fetched values.
  for (const char* name : c.switches) a.s.remoteConfig().SetValue(name, true);
  a.CompleteFetch();
  Ads_Manager& m = a.M();
  m.isDoubleBannerBanner = c.doubleBanner;
  // The two positions differ from each other and from TopCenter, so the position in a create call
  // tells which source it came from: slot 1's setting, slot 2's setting or the adaptive shape.
  m._BannerPosition = MediationScreenPosition::BottomRight;
  m._BannerPosition2 = MediationScreenPosition::CenterLeft;
  a.log->Clear();
  a.s.mediation().FireStarted();
  a.Steps(1);
  // The unit ids are read from the manager, so the table holds no ids and stays valid when they
  // change.
  const std::string unit = c.unit == Unit::Banner ? m.LovinBanner : c.unit == Unit::Banner2 ? m.LovinBanner2 : m.LovinMRec;
  std::vector<std::string> expected;
  // 6 is the length of "<unit>". In "CreateBanner <unit> BottomRight" the placeholder is found at
  // index 13 and replaced by the id. A table entry without the placeholder would make `find`
  // return npos and `replace` throw. The loop copies each string because `replace` edits it in
  // place.
  for (std::string call : c.calls) expected.push_back(call.replace(call.find("<unit>"), 6, unit));
  EXPECT_EQ(a.CallsFor(unit), expected);
  std::vector<std::string> lines;
  // Set-up also logs lines for the full-screen formats, which are dropped here. The filter does
  // not look at the row's unit, so a row must list the lines of the other banner placements too:
  // Slot1SwitchedOff expects those of slot 2 and the medium rectangle.
  for (const std::string& l : a.Lines())
    if (l.find("Banner") != std::string::npos || l.find("MRec") != std::string::npos) lines.push_back(l);
  EXPECT_EQ(lines, c.lines);
}

// Slot 1 without the adaptive switch takes its configured position and a width of 300; with it, it
// goes to TopCenter on black and gets no width call. Slot 2 needs its own switch, the double
// setting and the adaptive switch off, and the rows that lack one of the last two expect no calls.
// The medium rectangle's BottomLeft comes from the manager, since the test sets no position for
// it.
const CreationCase kCreation[] = {
    {"Slot1AtItsPosition",
     {"AdBanner"},
     false,
     Unit::Banner,
     {"CreateBanner <unit> BottomRight", "SetBannerExtraParameter <unit> adaptive_banner=false",
      "SetBannerWidth <unit> 300"},
     {"Initialized Banner"}},
    {"Slot1AdaptiveAtTopCentreOnBlack",
     {"AdBanner", "AdBannerAdaptive"},
     false,
     Unit::Banner,
     {"CreateBanner <unit> TopCenter", "SetBannerExtraParameter <unit> adaptive_banner=true",
      "SetBannerBackgroundColor <unit> 0,0,0,1"},
     {"Initialized Banner"}},
    {"Slot1SwitchedOff", {"AdBanner2", "AdMrec"}, true, Unit::Banner, {}, {"Initialized Banner2", "Initial MRec AppLovin"}},
    {"Slot2AtItsPosition",
     {"AdBanner2"},
     true,
     Unit::Banner2,
     {"CreateBanner <unit> CenterLeft", "SetBannerExtraParameter <unit> adaptive_banner=false",
      "SetBannerWidth <unit> 300"},
     {"Initialized Banner2"}},
    {"Slot2NeverAdaptive", {"AdBanner", "AdBanner2", "AdBannerAdaptive"}, true, Unit::Banner2, {}, {"Initialized Banner"}},
    {"Slot2OnlyWithTheDoubleSetting", {"AdBanner2"}, false, Unit::Banner2, {}, {}},
    {"MRecAtItsPosition", {"AdMrec"}, false, Unit::MRec, {"CreateMRec <unit> BottomLeft"}, {"Initial MRec AppLovin"}},
    {"MRecSwitchedOff", {"AdBanner"}, false, Unit::MRec, {}, {"Initialized Banner"}},
};

// The row's name becomes part of the test's name, so names must be unique within the table and
// hold just letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(MediationBanners, Creation, ::testing::ValuesIn(kCreation),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Show operations ------------------------------------------------------------------------

enum class Show { Banner, Banner2, MRec };

// One row of the show table. `loaded` is written straight into the manager's flag instead of
// firing a load, and `shown` false means that neither a call nor a log line may appear.
struct ShowCase {
  const char* name;
  friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
  Show show;
  R reach;
  std::vector<const char*> switches;
  bool loaded;
  bool shown;
};

class ShowTests : public ::testing::TestWithParam<ShowCase> {};

// The manager starts with no switches and the row's switches are turned on afterwards, so set-up
// creates no banner. The double setting is on for each row, which leaves reachability, switches
// and the loaded flag as the differences between them.
TEST_P(ShowTests, ShowOnlyWhenReachableSwitchedOnAndLoaded) {
  const ShowCase& c = GetParam();
  MediationAds a;
  a.Start({}, [](Ads_Manager& m) { m.isDoubleBannerBanner = true; });
  for (const char* name : c.switches) a.Switch(name, true);
  Ads_Manager& m = a.M();
  a.Reach(c.reach);
  std::string unit;
  std::vector<std::string> calls, lines;
  switch (c.show) {
    case Show::Banner:
      // The flag means "loaded", whatever its name says: a load notification sets it and a failed
      // load clears it, while the show operation just reads it.
      m.isBannerShowing = c.loaded;
      m.ShowSmallBanner();
      unit = m.LovinBanner;
      calls = {"ShowBanner " + unit};
      lines = {"Show Banner"};
      break;
    case Show::Banner2:
      m.isBanner2Showing = c.loaded;
      m.ShowSmallBanner2();
      unit = m.LovinBanner2;
      calls = {"ShowBanner " + unit};
      lines = {"Show Banner2"};
      break;
    case Show::MRec:
      m.isMRecShowing = c.loaded;
      m.ShowMediumBanner();
      unit = m.LovinMRec;
      // Showing the medium rectangle goes through a move: it is hidden, put at its position and
      // shown again, which is why one show gives three calls and two log lines.
      calls = {"HideMRec " + unit, "UpdateMRecPosition " + unit + " BottomLeft", "ShowMRec " + unit};
      lines = {"Show MRec AppLovin", "Show MRec on New Position"};
      break;
  }
  // `unit` keeps its value when the expectations are emptied, so the comparison below still proves
  // that nothing was called for that placement.
  if (!c.shown) calls.clear(), lines.clear();
  EXPECT_EQ(a.CallsFor(unit), calls);
  EXPECT_EQ(a.Lines(), lines);
}

// The refused rows each break one condition and keep the others met. The switched-off rows of slot
// 2 and the medium rectangle have AdBanner on, which shows that slot 1's switch does not count for
// them. With the adaptive switch slot 1 still shows, but slot 2 is refused even when loaded and
// switched on.
const ShowCase kShows[] = {
    {"BannerOverLan", Show::Banner, R::ReachableViaLocalAreaNetwork, {"AdBanner"}, true, true},
    {"BannerOverCarrierData", Show::Banner, R::ReachableViaCarrierDataNetwork, {"AdBanner"}, true, true},
    {"BannerOffline", Show::Banner, R::NotReachable, {"AdBanner"}, true, false},
    {"BannerSwitchedOff", Show::Banner, R::ReachableViaLocalAreaNetwork, {}, true, false},
    {"BannerNotLoaded", Show::Banner, R::ReachableViaLocalAreaNetwork, {"AdBanner"}, false, false},
    {"BannerAdaptiveStillShows", Show::Banner, R::ReachableViaLocalAreaNetwork, {"AdBanner", "AdBannerAdaptive"}, true,
     true},
    {"Banner2OverLan", Show::Banner2, R::ReachableViaLocalAreaNetwork, {"AdBanner2"}, true, true},
    {"Banner2OverCarrierData", Show::Banner2, R::ReachableViaCarrierDataNetwork, {"AdBanner2"}, true, true},
    {"Banner2Offline", Show::Banner2, R::NotReachable, {"AdBanner2"}, true, false},
    {"Banner2SwitchedOff", Show::Banner2, R::ReachableViaLocalAreaNetwork, {"AdBanner"}, true, false},
    {"Banner2Adaptive", Show::Banner2, R::ReachableViaLocalAreaNetwork, {"AdBanner2", "AdBannerAdaptive"}, true, false},
    {"Banner2NotLoaded", Show::Banner2, R::ReachableViaLocalAreaNetwork, {"AdBanner2"}, false, false},
    {"MRecOverLan", Show::MRec, R::ReachableViaLocalAreaNetwork, {"AdMrec"}, true, true},
    {"MRecOverCarrierData", Show::MRec, R::ReachableViaCarrierDataNetwork, {"AdMrec"}, true, true},
    {"MRecOffline", Show::MRec, R::NotReachable, {"AdMrec"}, true, false},
    {"MRecSwitchedOff", Show::MRec, R::ReachableViaLocalAreaNetwork, {"AdBanner"}, true, false},
    {"MRecNotLoaded", Show::MRec, R::ReachableViaLocalAreaNetwork, {"AdMrec"}, false, false},
};

INSTANTIATE_TEST_SUITE_P(MediationBanners, ShowTests, ::testing::ValuesIn(kShows),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Notifications --------------------------------------------------------------------------

TEST(MediationBanners, ALoadShowsTheBannerOnlyWithIsShowBanner) {
  // Each pass builds its own engine, so the flag and log of the first pass cannot leak into the
  // second.
  for (const bool isShowBanner : {false, true}) {
    MediationAds a;
    a.Start({"AdBanner"}, [&](Ads_Manager& m) { m.isShowBanner = isShowBanner; });
    const std::string unit = a.M().LovinBanner;
    a.s.mediation().FireLoaded(Format::Banner, unit);
    a.Deliver();
    EXPECT_TRUE(a.M().isBannerShowing);
    if (isShowBanner) {
      EXPECT_THAT(a.CallsFor(unit), ElementsAre("ShowBanner " + unit));
      EXPECT_THAT(a.Lines(), ElementsAre("Banner ad loaded", "Show Banner"));
    } else {
      EXPECT_THAT(a.CallsFor(unit), IsEmpty());
      EXPECT_THAT(a.Lines(), ElementsAre("Banner ad loaded"));
      a.M().ShowSmallBanner();  // a placement's call puts it up
      EXPECT_THAT(a.CallsFor(unit), ElementsAre("ShowBanner " + unit));
    }
  }
}

// Both flags are first set by real load notifications, so the later false values can come from
// nothing but the failures.
TEST(MediationBanners, AFailureClearsTheFlagAndNamesTheCode) {
  MediationAds a;
  a.Start({"AdBanner", "AdMrec"});
  Ads_Manager& m = a.M();
  a.s.mediation().FireLoaded(Format::Banner, m.LovinBanner);
  a.s.mediation().FireLoaded(Format::MRec, m.LovinMRec);
  a.Deliver();
  ASSERT_TRUE(m.isBannerShowing && m.isMRecShowing);
  a.log->Clear();
  a.s.mediation().FireLoadFailed(Format::Banner, m.LovinBanner, Error(services::MediationErrorCode::NoFill));
  // 12345 has no name among the codes, so the log line falls back to the number itself; NoFill
  // above is printed by name.
  a.s.mediation().FireLoadFailed(Format::MRec, m.LovinMRec, Error(static_cast<services::MediationErrorCode>(12345)));
  a.Deliver();
  EXPECT_FALSE(m.isBannerShowing);
  EXPECT_FALSE(m.isMRecShowing);
  EXPECT_THAT(a.Lines(), ElementsAre("Banner ad failed to load with error code: NoFill",
                                     "MRec ad failed to load with error code: 12345"));
  // Both switches are still on, so it is the cleared flags that hold these two shows back.
  m.ShowSmallBanner();
  m.ShowMediumBanner();
  EXPECT_THAT(a.s.mediation().Calls(), IsEmpty());
}

// Both slots listen to the same banner events and slot 1's handler does not compare the unit id,
// so one load fired for slot 2 runs both handlers. Slot 1's runs first, which fixes the order of
// the calls and lines below.
TEST(MediationBanners, SlotTwosNotificationsAlsoDriveSlotOne) {
  MediationAds a;
  a.Start({"AdBanner", "AdBanner2"}, [](Ads_Manager& m) {
    m.isDoubleBannerBanner = true;
    m.isShowBanner = true;
  });
  Ads_Manager& m = a.M();
  a.s.mediation().FireLoaded(Format::Banner, m.LovinBanner2);
  a.Deliver();
  EXPECT_TRUE(m.isBannerShowing);
  EXPECT_TRUE(m.isBanner2Showing);
  EXPECT_THAT(a.s.mediation().Calls(), ElementsAre("ShowBanner " + m.LovinBanner, "ShowBanner " + m.LovinBanner2));
  EXPECT_THAT(a.Lines(), ElementsAre("Banner ad loaded", "Show Banner", "Banner ad loaded", "Show Banner2"));

  a.s.mediation().FireLoadFailed(Format::Banner, m.LovinBanner2, Error(services::MediationErrorCode::NoFill));
  a.Deliver();
  EXPECT_FALSE(m.isBannerShowing);
  EXPECT_FALSE(m.isBanner2Showing);
}

// `isShowBanner` is on here, yet it concerns the banners alone: the medium rectangle's load sets
// its flag and waits for a call to `ShowMediumBanner`.
TEST(MediationBanners, AMRecLoadNeverShowsIt) {
  MediationAds a;
  a.Start({"AdMrec"}, [](Ads_Manager& m) { m.isShowBanner = true; });
  a.s.mediation().FireLoaded(Format::MRec, a.M().LovinMRec);
  a.Deliver();
  EXPECT_TRUE(a.M().isMRecShowing);
  EXPECT_THAT(a.s.mediation().Calls(), IsEmpty());
  EXPECT_THAT(a.Lines(), ElementsAre("MRec ad loaded"));
}

// With the double setting both slots have a click handler on the shared banner event, so one click
// logs its line twice; otherwise once. The skip flag is static, hence the check that it is false
// before the click.
TEST(MediationBanners, AClickOnAnyBannerOrTheMRecSkipsTheNextAppOpen) {
  struct Click {
    Format format;
    bool both;
    const char* line;
  };
  for (const Click& c : {Click{Format::Banner, false, "Banner ad clicked"},
                         Click{Format::Banner, true, "Banner ad clicked"}, Click{Format::MRec, false, "MRec ad clicked"}}) {
    MediationAds a;
    a.Start({"AdBanner", "AdBanner2", "AdMrec"}, [&](Ads_Manager& m) { m.isDoubleBannerBanner = c.both; });
    ASSERT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    a.s.mediation().FireClicked(c.format, c.format == Format::MRec ? a.M().LovinMRec : a.M().LovinBanner);
    a.Deliver();
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(a.log->Count(c.line), c.both ? 2 : 1);
  }
}

// --- Moving and hiding ----------------------------------------------------------------------

TEST(MediationBanners, ResetBannerPosMovesSlotOneEvenUnreachableAndUnloaded) {
  MediationAds a;
  a.Start();  // AdBanner off too
  a.Reach(R::NotReachable);
  const std::string unit = a.M().LovinBanner;
  // 6 stands for BottomLeft. Slot 1's move looks at neither reachability, nor the switch, nor the
  // loaded flag, so the three calls go out even here.
  a.M().ResetBannerPos(6);
  EXPECT_THAT(a.CallsFor(unit),
              ElementsAre("HideBanner " + unit, "UpdateBannerPosition " + unit + " BottomLeft", "ShowBanner " + unit));
  EXPECT_THAT(a.Lines(), ElementsAre("Show Banner on New Position"));
}

TEST(MediationBanners, AdaptiveBannersAreNotMovedAndSlotTwoStaysAway) {
  MediationAds a;
  a.Start({"AdBanner", "AdBanner2", "AdBannerAdaptive"}, [](Ads_Manager& m) { m.isDoubleBannerBanner = true; });
  Ads_Manager& m = a.M();
  // Both flags say loaded and both switches are on, so the adaptive switch is the one reason left
  // for the three operations to do nothing.
  m.isBannerShowing = m.isBanner2Showing = true;
  m.ResetBannerPos(6);
  m.ResetBanner2Pos(6);
  m.ShowSmallBanner2();
  EXPECT_THAT(a.s.mediation().Calls(), IsEmpty());
  EXPECT_THAT(a.Lines(), IsEmpty());
}

// The first call lacks the loaded flag, the second has it but is offline, and the third has both
// and moves the banner to 7, BottomCenter. The refused calls must not even hide the banner, so the
// call list stays empty until then.
TEST(MediationBanners, ResetBanner2PosNeedsWhatItsShowNeeds) {
  MediationAds a;
  a.Start({"AdBanner2"}, [](Ads_Manager& m) { m.isDoubleBannerBanner = true; });
  Ads_Manager& m = a.M();
  const std::string unit = m.LovinBanner2;
  m.ResetBanner2Pos(7);  // not loaded
  EXPECT_THAT(a.s.mediation().Calls(), IsEmpty());
  m.isBanner2Showing = true;
  a.Reach(R::NotReachable);
  m.ResetBanner2Pos(7);
  EXPECT_THAT(a.s.mediation().Calls(), IsEmpty());
  a.Reach(R::ReachableViaCarrierDataNetwork);
  m.ResetBanner2Pos(7);
  EXPECT_THAT(a.CallsFor(unit), ElementsAre("HideBanner " + unit, "UpdateBannerPosition " + unit + " BottomCenter",
                                            "ShowBanner " + unit));
  EXPECT_THAT(a.Lines(), ElementsAre("Show Banner2 on New Position"));
}

// No switch is on, nothing is loaded and the device is offline, yet each operation reaches the
// network. The full call list is compared, so the order of the four operations matters.
TEST(MediationBanners, ResetMediumBannerPosAndTheHidesTestNothing) {
  MediationAds a;
  a.Start();
  a.Reach(R::NotReachable);
  Ads_Manager& m = a.M();
  m.ResetMediumBannerPos(2);
  m.HideMediumBanner();
  m.HideSmallBanner();
  m.HideSmallBanner2();
  EXPECT_THAT(a.s.mediation().Calls(),
              ElementsAre("HideMRec " + m.LovinMRec, "UpdateMRecPosition " + m.LovinMRec + " TopRight",
                          "ShowMRec " + m.LovinMRec, "HideMRec " + m.LovinMRec, "HideBanner " + m.LovinBanner,
                          "HideBanner " + m.LovinBanner2));
  EXPECT_THAT(a.Lines(),
              ElementsAre("Show MRec on New Position", "Hide MRec AppLovin", "Hide Banner", "Hide Banner2"));
}

// Slot 2 is switched on and marked loaded so that its call gets as far as the range test. The
// numbers 9, -1 and 42 lie outside 0 to 8, and each is refused before the hide that starts a move,
// so a banner on screen would stay where it is.
TEST(MediationBanners, APositionOutsideTheNetworksNumbersIsRefusedWithAnError) {
  MediationAds a;
  a.Start({"AdBanner2"});
  Ads_Manager& m = a.M();
  m.isBanner2Showing = true;
  m.ResetBannerPos(9);
  m.ResetBanner2Pos(-1);
  m.ResetMediumBannerPos(42);
  EXPECT_THAT(a.s.mediation().Calls(), IsEmpty());
  EXPECT_THAT(a.Errors(), ElementsAre("Ads_Manager.ResetBannerPos: position 9 is not a screen position (0 to 8)",
                                      "Ads_Manager.ResetBanner2Pos: position -1 is not a screen position (0 to 8)",
                                      "Ads_Manager.ResetMediumBannerPos: position 42 is not a screen position (0 to 8)"));
}

// `CallOperation` finds an operation by its name as text, so renaming one of these methods or its
// registration breaks callers that the compiler cannot check. 8 stands for BottomRight.
TEST(MediationBanners, ScenesReachTheOperationsByName) {
  MediationAds a;
  a.Start({"AdBanner"});
  Ads_Manager& m = a.M();
  EXPECT_TRUE(engine::CallOperation(m, "ResetBannerPos", 8));
  EXPECT_TRUE(engine::CallOperation(m, "HideSmallBanner"));
  EXPECT_THAT(a.CallsFor(m.LovinBanner),
              ElementsAre("HideBanner " + m.LovinBanner, "UpdateBannerPosition " + m.LovinBanner + " BottomRight",
                          "ShowBanner " + m.LovinBanner, "HideBanner " + m.LovinBanner));
}

// --- Once per run ---------------------------------------------------------------------------

TEST(MediationBanners, TwoStartedNotificationsRegisterTheHandlersOnce) {
  MediationAds a;
  a.Start({"AdBanner", "AdBanner2", "AdMrec"}, [](Ads_Manager& m) { m.isDoubleBannerBanner = true; });
  // `Start` has already fired the first notification and cleared its calls, so this is the second
  // one, and the call counts below cover it alone.
  a.s.mediation().FireStarted();
  a.Deliver();
  services::MediationNetwork& n = a.s.mediation();
  EXPECT_EQ(n.banner.loaded.Count(), 2u);  // slot 1 and slot 2
  EXPECT_EQ(n.banner.loadFailed.Count(), 2u);
  EXPECT_EQ(n.banner.clicked.Count(), 2u);
  EXPECT_EQ(n.mrec.loaded.Count(), 1u);
  EXPECT_EQ(n.mrec.loadFailed.Count(), 1u);
  EXPECT_EQ(n.mrec.clicked.Count(), 1u);
  // Each start still creates the placements again.
  EXPECT_EQ(a.s.mediation().CallCount("CreateBanner"), 2);
  // One call here and two for the banners are the second start's work alone. Creation is repeated
  // on each start, whereas a repeated handler registration would double the log line checked
  // below.
  EXPECT_EQ(a.s.mediation().CallCount("CreateMRec"), 1);
  a.s.mediation().FireLoaded(Format::MRec, a.M().LovinMRec);
  a.Deliver();
  EXPECT_EQ(a.log->Count("MRec ad loaded"), 1);
}

}  // namespace
