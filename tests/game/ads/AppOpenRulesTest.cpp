// When the ad manager asks for app-open ads: on return to the foreground (after the first-open
// phase, the one-shot flag and the 10 s gate), after a mediation full-screen ad closes, and
// before an interstitial; which network and slots each asks; and the two interval gates on the
// clock in UTC with the "InterInterval" pref.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectAdsScene.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Prefs.h"

namespace {

using ads_test::DirectAds;
using engine::TimeSpan;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down the app-open shows a request asks for, instead of showing.
class AppOpenRecorder final : public Ads_Manager {
 public:
  // Kept in call order, so an expectation such as slot1, slot2, slot3 checks the sequence of the
  // requests as well as which ones were made.
  std::vector<std::string> asked;
  void ShowAppOpen() override { asked.push_back("mediation"); }
  void ShowAdmobAppOpenAd() override { asked.push_back("slot1"); }
  void ShowAdmobAppOpenAd2() override { asked.push_back("slot2"); }
  void ShowAdmobAppOpenAd3() override { asked.push_back("slot3"); }
};

// Boots the scene with the recorder in the manager's place, so the real rules run and only the
// final shows are replaced. No ad has to be loaded for a request to count.
struct Rules : DirectAds {
  explicit Rules(Switches switches) {
    // The type has to be registered before BootWith attaches the scene, because the scene text
    // names it as the manager's component type.
    engine.registry().Component<AppOpenRecorder>("AppOpenRecorder").Base<Ads_Manager>();
    engine.registry().Resolve();
    BootWith(switches, "AppOpenRecorder");
  }
  // The cast to a reference throws if the live manager is not a recorder, so a wrong boot fails
  // loudly instead of leaving an empty list that looks like "nothing asked".
  AppOpenRecorder& R() const { return dynamic_cast<AppOpenRecorder&>(M()); }
  /// @brief Focus lost and gained again, and what that asked for (cleared).
  std::vector<std::string> Return() {
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    return Take();
  }
  std::vector<std::string> Take() {
    // Copied out before the clear, so each Take covers just the requests made since the one before
    // it.
    auto out = R().asked;
    R().asked.clear();
    return out;
  }
  // Moves the clock without stepping a frame. A negative value puts the clock back.
  void Wait(double seconds) { engine.clock().Advance(TimeSpan::FromSeconds(seconds)); }
};

constexpr DirectAds::Switches kInGame = {{"InGameAppOpen", true}};

TEST(AppOpenRules, FocusLostDoesNothingAtAll) {
  Rules r(kInGame);
  Ads_Manager::firstOpen = false;
  // Paused on purpose: a focus-lost path that touched the audio would show up as an unpause.
  r.engine.audio().pause = true;
  r.engine.SetApplicationFocus(false);
  EXPECT_TRUE(r.engine.audio().pause);
  EXPECT_THAT(r.Take(), IsEmpty());
  EXPECT_TRUE(Ads_Manager::TimeForAppOpenAds.IsMinValue());
}

TEST(AppOpenRules, WhileFirstOpenAGainOnlyUnpausesTheAudio) {
  // firstOpen is left as the boot left it. The tests that need to get past this phase clear it by
  // hand.
  Rules r(kInGame);
  r.engine.audio().pause = true;
  EXPECT_THAT(r.Return(), IsEmpty());
  EXPECT_FALSE(r.engine.audio().pause);
  EXPECT_TRUE(Ads_Manager::TimeForAppOpenAds.IsMinValue());
}

TEST(AppOpenRules, TheOneShotFlagSwallowsOneReturnAndTheNextAsks) {
  Rules r(kInGame);
  Ads_Manager::firstOpen = false;
  Ads_Manager::OppenApp_Not_Shown = true;
  r.engine.audio().pause = true;
  EXPECT_THAT(r.Return(), IsEmpty());
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_FALSE(r.engine.audio().pause);
  EXPECT_TRUE(Ads_Manager::TimeForAppOpenAds.IsMinValue());  // the gate was not reached
  // Asks at once, with no wait in between: the swallowed return left the gate unstamped, so there
  // are no ten seconds to sit out.
  EXPECT_THAT(r.Return(), ElementsAre("mediation"));
}

TEST(AppOpenRules, TwoReturnsWithinTenSecondsAskOnce) {
  Rules r(kInGame);
  Ads_Manager::firstOpen = false;
  EXPECT_THAT(r.Return(), ElementsAre("mediation"));
  r.Wait(5);
  EXPECT_THAT(r.Return(), IsEmpty());
  // The refused return at 5 s must not move the stamp. Had it done so, only 5.5 s would count here
  // and this third return would be refused as well.
  r.Wait(5.5);  // 10.5 s after the gate last opened
  EXPECT_THAT(r.Return(), ElementsAre("mediation"));
}

TEST(AppOpenRules, WithInGameAppOpenOffAReturnStillStampsTheGate) {
  Rules r({{"InGameAppOpen", false}});
  Ads_Manager::firstOpen = false;
  EXPECT_THAT(r.Return(), IsEmpty());
  const engine::DateTime stamped = Ads_Manager::TimeForAppOpenAds;
  // The gate is consulted before the InGameAppOpen switch, so its stamp moves although no ad is
  // asked for.
  EXPECT_EQ(stamped, r.engine.clock().UtcNow());
  r.Wait(11);
  EXPECT_THAT(r.Return(), IsEmpty());
  EXPECT_GT(Ads_Manager::TimeForAppOpenAds, stamped);
}

TEST(AppOpenRules, AManagerCopyOnItsWayOutDoesNotAnswerTheReturn) {
  Rules r(kInGame);
  Ads_Manager::firstOpen = false;
  // The flag is static and so shared by both managers. If the copy answered too, one of them would
  // use the flag up and the other would go on to ask, and a request would turn up in one of the
  // two lists.
  Ads_Manager::OppenApp_Not_Shown = true;
  r.Attach(R"({"objects": [{"name": "Ads2", "components": [{"type": "AppOpenRecorder"}]}]})");
  auto* copy = r.engine.Find("Ads2")->GetComponent<AppOpenRecorder>();
  ASSERT_NE(copy, &r.R());
  // Without this link the copy's empty list could come from having no switches to read, not from
  // staying out of the return.
  copy->remoteSetting = r.M().remoteSetting;  // linked like the first, in its own scene
  r.engine.SetApplicationFocus(true);  // before the copy is removed at the end of the frame
  EXPECT_THAT(r.Take(), IsEmpty());
  EXPECT_THAT(copy->asked, IsEmpty());
}

// --- Which shows each request asks for ---------------------------------------------------

struct AskCase {
  const char* name;
  // The switches that vary. InGameAppOpen is on in each row, because the return and the
  // after-close request ask for nothing without it.
  bool admobAppOpen, inGame2, inGame3, beforeInter2;
  // Expected requests, in order, for a focus return, for ShowAppOpenAd2 and for
  // ShowAppOpenAdBeforeInter.
  std::vector<std::string> onReturn, afterClose, beforeInter;
};

class AppOpenRequests : public ::testing::TestWithParam<AskCase> {};

TEST_P(AppOpenRequests, AskTheShowsTheirSwitchesName) {
  const AskCase& c = GetParam();
  Rules r({{"InGameAppOpen", true},
           {"AdmobAppOpen", c.admobAppOpen},
           {"InGameAppOpen2", c.inGame2},
           {"InGameAppOpen3", c.inGame3},
           {"OpenAdBeforeInter2", c.beforeInter2}});
  Ads_Manager::firstOpen = false;
  EXPECT_EQ(r.Return(), c.onReturn);
  // No time has passed since the return stamped the ten-second gate, yet the rows expect this call
  // and the next to ask. Neither of them waits for that gate.
  r.R().ShowAppOpenAd2();
  EXPECT_EQ(r.Take(), c.afterClose);
  r.R().ShowAppOpenAdBeforeInter();
  EXPECT_EQ(r.Take(), c.beforeInter);
}

using V = std::vector<std::string>;
// With AdmobAppOpen off the slot switches are ignored and mediation is asked once. With it on,
// slot 1 is asked in all three places. Slot 3 depends on slot 2's switch on a return but not after
// a close. Before an interstitial, slot 2 follows OpenAdBeforeInter2 instead of InGameAppOpen2,
// and slot 3 is not asked even with every switch on.
const AskCase kAsks[] = {
    {"Mediation", false, true, true, true, {"mediation"}, {"mediation"}, {"mediation"}},
    {"DirectSlotOneOnly", true, false, false, false, {"slot1"}, {"slot1"}, {"slot1"}},
    {"DirectAllSlots", true, true, true, true, V{"slot1", "slot2", "slot3"}, V{"slot1", "slot2", "slot3"},
     V{"slot1", "slot2"}},
    {"SlotThreeOnReturnNeedsSlotTwo", true, false, true, false, {"slot1"}, V{"slot1", "slot3"}, {"slot1"}},
    {"SlotTwoWithoutThree", true, true, false, false, V{"slot1", "slot2"}, V{"slot1", "slot2"}, {"slot1"}},
};

INSTANTIATE_TEST_SUITE_P(AppOpenRules, AppOpenRequests, ::testing::ValuesIn(kAsks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AppOpenRules, AfterACloseNothingIsAskedWithInGameAppOpenOffButBeforeAnInterstitialItIs) {
  Rules r({{"InGameAppOpen", false}, {"AdmobAppOpen", true}});
  r.R().ShowAppOpenAd2();
  EXPECT_THAT(r.Take(), IsEmpty());
  // This request does not look at InGameAppOpen; AdmobAppOpen alone decides that slot 1 is asked
  // instead of mediation.
  r.R().ShowAppOpenAdBeforeInter();
  EXPECT_THAT(r.Take(), ElementsAre("slot1"));
}

// --- The interval gates ---------------------------------------------------------------------

TEST(AppOpenRules, TheAppOpenGateOpensOnlyAfterMoreThanTenSecondsOfUtc) {
  Rules r({});
  Ads_Manager& m = r.M();
  // The stamp is still at its minimum value, far more than 10 s back, so the gate opens and stamps
  // the current time.
  EXPECT_TRUE(m.isDealayCompleteForAppOpenAds());  // the first call of the run
  const engine::DateTime opened = Ads_Manager::TimeForAppOpenAds;
  r.Wait(10);
  EXPECT_FALSE(m.isDealayCompleteForAppOpenAds());  // exactly 10 s: not more
  EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, opened);
  // Measured in local time, the 10 s would now look like 5 h and 10 s and the gate would open.
  r.engine.clock().SetLocalOffset(TimeSpan::FromHours(5));  // local time is not its clock
  EXPECT_FALSE(m.isDealayCompleteForAppOpenAds());
  r.Wait(0.001);
  EXPECT_TRUE(m.isDealayCompleteForAppOpenAds());
  r.Wait(-60);  // the clock put back: the gate stays shut
  EXPECT_FALSE(m.isDealayCompleteForAppOpenAds());
  // Stamps the current time without testing the interval, even when that moves the stamp backwards
  // as it does here, by 60 s.
  m.setTime1ForAds();
  EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, r.engine.clock().UtcNow());
}

TEST(AppOpenRules, TheInterstitialGateOpensAfterMoreThanFifteenSecondsAndSaysSo) {
  Rules r({});
  Ads_Manager& m = r.M();
  EXPECT_TRUE(m.isDealayCompleteForInterAds());
  r.Wait(15);
  EXPECT_FALSE(m.isDealayCompleteForInterAds());
  r.Wait(0.001);
  EXPECT_TRUE(m.isDealayCompleteForInterAds());
  // Three calls give three lines, the refused one at exactly 15 s included: the line says that the
  // interval was timed, not that the gate opened.
  EXPECT_EQ(r.log->Count("In Interval"), 3);
  EXPECT_EQ(Ads_Manager::TimeForInterAds, r.engine.clock().UtcNow());
}

struct IntervalPrefCase {
  const char* name;
  int stored;  // -1: none
  // Whether the gate measures the interval at all, or lets each call through.
  bool timed;
};

class InterIntervalPref : public ::testing::TestWithParam<IntervalPrefCase> {};

TEST_P(InterIntervalPref, OneOpensTheInterstitialGateWithoutTiming) {
  const IntervalPrefCase& c = GetParam();
  Rules r({});
  if (c.stored >= 0) r.engine.prefs().SetInt("InterInterval", c.stored);
  Ads_Manager& m = r.M();
  EXPECT_TRUE(m.isDealayCompleteForInterAds());
  // No time passes between the two calls, so a timed gate refuses the second one and an untimed
  // gate opens again.
  EXPECT_EQ(m.isDealayCompleteForInterAds(), !c.timed);  // at once again
  EXPECT_EQ(r.log->Count("In Interval"), c.timed ? 2 : 0);
  // The untimed path leaves the stamp alone, so it stays at its minimum value after two successful
  // calls.
  EXPECT_EQ(Ads_Manager::TimeForInterAds.IsMinValue(), !c.timed);
}

// Only the exact value 1 switches the timing off. The row with 2 rules out a test for "not zero"
// or "at least 1".
const IntervalPrefCase kIntervalPrefs[] = {
    {"None", -1, true}, {"Zero", 0, true}, {"One", 1, false}, {"Two", 2, true}};

INSTANTIATE_TEST_SUITE_P(AppOpenRules, InterIntervalPref, ::testing::ValuesIn(kIntervalPrefs),
                         [](const auto& info) { return std::string(info.param.name); });

// --- End to end on the direct network ----------------------------------------------------

TEST(AppOpenRules, AfterADirectInterstitialClosesTheNextReturnShowsNoAppOpenAd) {
  DirectAds a;
  a.StartWith({{"AdmobIntertital", true}, {"AdInter", true}, {"AdmobAppOpen", true}, {"AdAppopen", true},
               {"InGameAppOpen", true}});
  // Answered but not yet delivered; the frame stepped inside LoadedAd below delivers both ads.
  auto appOpen = a.direct().CompleteLoad(services::DirectAdFormat::AppOpen);
  auto inter = a.LoadedAd(services::DirectAdFormat::Interstitial);
  // In the first-open phase a return asks for nothing anyway, and the count of 0 further down
  // would prove nothing about the interstitial.
  ASSERT_FALSE(Ads_Manager::firstOpen);
  a.M().ShowAdmobInterstitial();
  inter->FireOpened();
  inter->FireClosed();
  a.Steps(1);
  a.engine.SetApplicationFocus(false);
  a.engine.SetApplicationFocus(true);
  EXPECT_EQ(appOpen->Shows(), 0);
  // The first return used up the one-shot flag without reaching the gate, so this second one shows
  // the ad with no wait on the clock.
  a.engine.SetApplicationFocus(false);
  a.engine.SetApplicationFocus(true);
  EXPECT_EQ(appOpen->Shows(), 1);
}

}  // namespace
