// The simulated networks' ad formats on the real engine and its ad screen: loads that fill
// after their latency or fail with the knob's code, impression records and paid values as
// configured, full-screen ads that suspend the game (and its sound) until closed and are not
// ready once shown, rewards only for a video watched to the end, one full-screen ad at a time,
// the direct app-open lifetime, banners drawn where and while they should be, and a run that
// repeats for one seed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreen.h"
#include "platform/services/simulated/SimulatedServices.h"
#include "support/SimulatedServicesFixture.h"
#include "support/TestEngine.h"

namespace {

using services::MediationAdFormat;
using testing_support::kFrame;

// The LoadCase rows spell this value out in their expected notifications, so a change here has to
// be made there too.
const std::string kUnit = "00000000000000c1";
const std::string kDirectUnit = "ca-app-pub-0000000000000000/0000000009";

using Sim = testing_support::SimulatedServicesFixture;

// Gives the start of a format's settings keys. App open is spelled out here; the other formats use
// their printed name as the key. Notifications use the printed name for every format, so
// MediationLoad builds its expected text from that name and not from this prefix.
std::string KnobPrefix(MediationAdFormat format) {
  return "simulation.mediation." + std::string(format == MediationAdFormat::AppOpen ? "appOpen"
                                                                                     : services::MediationAdFormatName(format));
}

// A format whose loads take exactly one second and fill with `fill`.
std::function<void(engine::Settings&)> OneSecond(MediationAdFormat format, double fill) {
  // Captures by value, since the returned function is run after these parameters are gone. Equal
  // minimum and maximum latency leave no spread, so a load always takes 60 frames at 60 frames a
  // second. A fill rate of 1 or 0 makes the outcome certain as well.
  return [=](engine::Settings& s) {
    const std::string p = KnobPrefix(format);
    s.SetDouble(p + ".fillRate", fill);
    s.SetFloat(p + ".loadLatencyMinSeconds", 1.f);
    s.SetFloat(p + ".loadLatencyMaxSeconds", 1.f);
  };
}

// Starts a load for any of the five formats. Banners and MRecs have no load call of their own
// here: creating one starts its load, so they need a screen position, which the load tests never
// look at.
void Load(services::MediationNetwork& m, MediationAdFormat format, const std::string& unit) {
  switch (format) {
    case MediationAdFormat::Banner: return m.CreateBanner(unit, services::MediationScreenPosition::BottomCenter);
    case MediationAdFormat::MRec: return m.CreateMRec(unit, services::MediationScreenPosition::BottomLeft);
    case MediationAdFormat::Interstitial: return m.LoadInterstitial(unit);
    case MediationAdFormat::Rewarded: return m.LoadRewardedAd(unit);
    case MediationAdFormat::AppOpen: return m.LoadAppOpenAd(unit);
  }
}

// Takes full-screen formats only. The default branch treats anything that is not rewarded or app
// open as an interstitial, so a banner passed here would ask for an interstitial under the
// banner's unit.
void Show(services::MediationNetwork& m, MediationAdFormat format, const std::string& unit) {
  switch (format) {
    case MediationAdFormat::Rewarded: return m.ShowRewardedAd(unit);
    case MediationAdFormat::AppOpen: return m.ShowAppOpenAd(unit);
    default: return m.ShowInterstitial(unit);
  }
}

// Pairs with Show and has the same default: only interstitial, rewarded and app open give a
// meaningful answer.
bool Ready(services::MediationNetwork& m, MediationAdFormat format, const std::string& unit) {
  switch (format) {
    case MediationAdFormat::Rewarded: return m.IsRewardedAdReady(unit);
    case MediationAdFormat::AppOpen: return m.IsAppOpenAdReady(unit);
    default: return m.IsInterstitialReady(unit);
  }
}

// ---------------------------------------------------------------------------------------
// Loads

struct LoadCase {
  // Becomes the last part of the test's name, so it has to be unique among the rows and made of
  // letters and digits.
  const char* name;
  MediationAdFormat format;
  // Either 1 or 0, never between, because the test also reads it to decide whether a loaded event
  // is expected.
  double fill;
  std::function<void(engine::Settings&)> code;  // the error code knob, when set
  const char* heard;                            // the notification, after the format's name
};

class MediationLoad : public ::testing::TestWithParam<LoadCase> {};

// Runs one row: sets a one-second load, starts it, then checks that the notification is absent
// just before the second is up and present just after. The loaded event is counted separately, so
// a failed load that also announced an ad would be caught.
TEST_P(MediationLoad, CompletesAfterItsLatencyWithAnAdOrTheKnobsCode) {
  const LoadCase& c = GetParam();
  Sim s([&](engine::Settings& st) {
    OneSecond(c.format, c.fill)(st);
    // An empty function means the row leaves the error code knob alone; calling it unchecked would
    // throw.
    if (c.code) c.code(st);
  });
  int ready = 0;
  auto& events = s.mediation().EventsOf(c.format);
  events.loaded.Subscribe([&](const std::string&, const services::MediationAdInfo&) { ++ready; });
  Load(s.mediation(), c.format, kUnit);
  const std::string heard = std::string(services::MediationAdFormatName(c.format)) + "." + c.heard;
  // One frame short of the 60 that make a second. The next check allows three more frames for the
  // result to be delivered.
  s.Steps(59);
  EXPECT_FALSE(s.lines->Contains(heard)) << "not before its second";
  EXPECT_LE(s.StepsUntil(heard, 3), 3) << heard;
  EXPECT_EQ(ready, c.fill > 0 ? 1 : 0);
}

// Sets an error code by its name. The lambda copies only the two pointers, so the arguments must
// outlive it, as string literals do.
auto Code(const char* key, const char* name) {
  return [=](engine::Settings& st) { st.SetString(key, name); };
}

// Each format has one row that fills and one that fails. Failing rows without a code function
// expect NoFill, the code used when the knob is not set. The knob takes a name or a number: -1009
// is set as an integer and is reported as that number because it has no name.
INSTANTIATE_TEST_SUITE_P(
    Formats, MediationLoad,
    ::testing::Values(
        LoadCase{"InterstitialFills", MediationAdFormat::Interstitial, 1.0, {}, "loaded unit=00000000000000c1"},
        LoadCase{"InterstitialNoFill", MediationAdFormat::Interstitial, 0.0, {},
                 "loadFailed 00000000000000c1 NoFill"},
        LoadCase{"RewardedFills", MediationAdFormat::Rewarded, 1.0, {}, "loaded unit=00000000000000c1"},
        LoadCase{"RewardedTimesOut", MediationAdFormat::Rewarded, 0.0,
                 Code("simulation.mediation.rewarded.errorCode", "NetworkTimeout"),
                 "loadFailed 00000000000000c1 NetworkTimeout"},
        LoadCase{"AppOpenFills", MediationAdFormat::AppOpen, 1.0, {}, "loaded unit=00000000000000c1"},
        LoadCase{"AppOpenCodeWithoutAName", MediationAdFormat::AppOpen, 0.0,
                 [](engine::Settings& st) { st.SetInt("simulation.mediation.appOpen.errorCode", -1009); },
                 "loadFailed 00000000000000c1 -1009"},
        LoadCase{"BannerFills", MediationAdFormat::Banner, 1.0, {}, "loaded unit=00000000000000c1"},
        LoadCase{"BannerNoFill", MediationAdFormat::Banner, 0.0, {}, "loadFailed 00000000000000c1 NoFill"},
        LoadCase{"MRecFills", MediationAdFormat::MRec, 1.0, {}, "loaded unit=00000000000000c1"},
        LoadCase{"MRecInvalidUnit", MediationAdFormat::MRec, 0.0,
                 Code("simulation.mediation.mrec.errorCode", "InvalidAdUnit"),
                 "loadFailed 00000000000000c1 InvalidAdUnit"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the same load twice, once sure to fill and once sure to fail. The callback must come
// exactly once and carry either an ad or an error, never both.
TEST(SimulatedDirectAds, ALoadFillsWithAnAdObjectOrFailsWithTheKnobsError) {
  for (const double fill : {1.0, 0.0}) {
    Sim s([&](engine::Settings& st) {
      st.SetDouble("simulation.direct.interstitial.fillRate", fill);
      st.SetInt("simulation.direct.interstitial.errorCode", 9);
      st.SetString("simulation.direct.interstitial.errorMessage", "Nothing today.");
    });
    std::shared_ptr<services::DirectFullScreenAd> ad;
    std::optional<services::DirectLoadAdError> error;
    int completions = 0;
    s.direct().LoadInterstitial(kDirectUnit, {}, [&](auto a, const auto& e) {
      ad = a;
      error = e;
      ++completions;
    });
    // No latency is configured here, so the 200 frames, a little over three seconds, leave room
    // for the default one.
    s.Steps(200);
    ASSERT_EQ(completions, 1) << "fill " << fill;
    if (fill > 0) {
      ASSERT_NE(ad, nullptr);
      EXPECT_FALSE(error);
      EXPECT_TRUE(ad->CanShowAd());
    } else {
      EXPECT_EQ(ad, nullptr);
      ASSERT_TRUE(error);
      // The code and message are arbitrary values from the settings above, which shows that both
      // are passed on unchanged.
      EXPECT_EQ(error->code, 9);
      EXPECT_EQ(error->message, "Nothing today.");
    }
  }
}

// ---------------------------------------------------------------------------------------
// Revenue

TEST(SimulatedMediationAds, AnImpressionPaysTheConfiguredRecord) {
  Sim s([](engine::Settings& st) {
    OneSecond(MediationAdFormat::Interstitial, 1.0)(st);
    st.SetDouble("simulation.mediation.interstitial.revenue", 0.0125);
    st.SetString("simulation.mediation.interstitial.revenuePrecision", "estimated");
    st.SetString("simulation.mediation.networkName", "Kestrel");
  });
  std::vector<services::MediationAdInfo> paid;
  // Subscribed before the load, so a payment made too early, at load time, would be counted and
  // break the check for exactly one.
  s.mediation().interstitial.revenuePaid.Subscribe(
      [&](const std::string&, const services::MediationAdInfo& info) { paid.push_back(info); });
  s.mediation().LoadInterstitial(kUnit);
  // The load takes 60 frames; the other ten leave a margin for delivery.
  s.Steps(70);
  s.mediation().ShowInterstitial(kUnit);
  s.Steps(3);
  ASSERT_EQ(paid.size(), 1u) << "paid when it is on screen";
  EXPECT_EQ(paid[0].adUnitIdentifier, kUnit);
  EXPECT_EQ(paid[0].adFormat, "INTER");
  EXPECT_EQ(paid[0].networkName, "Kestrel");
  // An exact comparison of doubles is right here: the value should travel from the settings to the
  // event without any arithmetic that could round it.
  EXPECT_EQ(paid[0].revenue, 0.0125) << "exactly as configured";
  EXPECT_EQ(paid[0].revenuePrecision, "estimated");
  EXPECT_FALSE(paid[0].placement) << "the game shows without a placement";
}

TEST(SimulatedDirectAds, AnImpressionPaysTheConfiguredValue) {
  Sim s([](engine::Settings& st) {
    st.SetDouble("simulation.direct.appOpen.fillRate", 1.0);
    st.SetInt("simulation.direct.appOpen.valueMicros", 8000);
    st.SetString("simulation.direct.appOpen.precision", "Estimated");
    st.SetString("simulation.direct.currency", "EUR");
  });
  std::shared_ptr<services::DirectFullScreenAd> ad;
  s.direct().LoadAppOpen(kDirectUnit, {}, [&](auto a, const auto&) { ad = a; });
  s.Steps(120);
  // The events belong to the ad object, so nothing can be subscribed until the load has handed one
  // over. Stopping here also keeps a failed load from being dereferenced below.
  ASSERT_NE(ad, nullptr);
  std::vector<services::DirectAdValue> paid;
  int impressions = 0;
  // Both subscriptions come before Show, so neither event can slip past unheard.
  ad->paid.Subscribe([&](const services::DirectAdValue& v) { paid.push_back(v); });
  ad->impressionRecorded.Subscribe([&] { ++impressions; });
  ad->Show();
  s.Steps(3);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(impressions, 1);
  // Micros are millionths of the currency unit, so 8000 stands for 0.008 EUR.
  EXPECT_EQ(paid[0].valueMicros, 8000);
  EXPECT_EQ(paid[0].currencyCode, "EUR");
  EXPECT_EQ(paid[0].precision, services::DirectAdValuePrecision::Estimated);
}

// ---------------------------------------------------------------------------------------
// Full-screen shows

class MediationShow : public ::testing::TestWithParam<MediationAdFormat> {};

// Follows one full-screen ad from load to close for each format. The two subscriptions note
// whether the engine is suspended at the moment each event arrives, which fixes the order: the
// game is suspended before "displayed" is heard and is running again before "hidden" is heard.
TEST_P(MediationShow, SuspendsTheGameAndItsSoundUntilClosedAndIsNotReadyOnceShown) {
  const MediationAdFormat format = GetParam();
  Sim s(OneSecond(format, 1.0));
  std::vector<std::string> heard;
  auto& events = s.mediation().EventsOf(format);
  events.displayed.Subscribe([&](const std::string&, const services::MediationAdInfo&) {
    heard.push_back(s.engine.Suspended() ? "displayed (suspended)" : "displayed");
  });
  events.hidden.Subscribe([&](const std::string&, const services::MediationAdInfo&) {
    heard.push_back(s.engine.Suspended() ? "hidden (suspended)" : "hidden");
  });
  Load(s.mediation(), format, kUnit);
  s.Steps(70);
  ASSERT_TRUE(Ready(s.mediation(), format, kUnit));
  Show(s.mediation(), format, kUnit);
  // Checked before any frame has run, so readiness has to drop inside the show call itself.
  // Otherwise a second show in the same frame could use the same ad twice.
  EXPECT_FALSE(Ready(s.mediation(), format, kUnit)) << "not ready the moment it is shown";
  s.Steps(3);
  EXPECT_TRUE(s.engine.Suspended());
  EXPECT_TRUE(s.engine.audio().pause) << "no game sound under the ad";
  // Must be an assertion that ends the test, because the next line dereferences the current ad.
  ASSERT_NE(s.screen().Current(), nullptr);
  EXPECT_EQ(s.screen().Current()->network, "mediation network");
  s.CloseWhenClosable();
  s.Steps(2);
  EXPECT_FALSE(s.engine.Suspended());
  EXPECT_FALSE(s.engine.audio().pause) << "the sound comes back";
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed (suspended)", "hidden"}));
}

INSTANTIATE_TEST_SUITE_P(Formats, MediationShow,
                         ::testing::Values(MediationAdFormat::Interstitial, MediationAdFormat::Rewarded,
                                           MediationAdFormat::AppOpen),
                         [](const auto& info) { return std::string(services::MediationAdFormatName(info.param)); });

// Covers two ways for a show to fail. With a failure rate of 0 nothing is loaded, so the show
// finds no ad. With a rate of 1 an ad is loaded and ready, but displaying it fails. Each must
// report its own code, exactly once.
TEST(SimulatedMediationAds, AShowWithoutAReadyAdOrOneThatFailsToDisplayReportsDisplayFailed) {
  for (const double failureRate : {0.0, 1.0}) {
    Sim s([&](engine::Settings& st) {
      OneSecond(MediationAdFormat::Interstitial, 1.0)(st);
      st.SetDouble("simulation.mediation.interstitial.displayFailureRate", failureRate);
    });
    std::vector<std::string> codes;
    s.mediation().interstitial.displayFailed.Subscribe(
        [&](const std::string&, const services::MediationErrorInfo& e, const services::MediationAdInfo&) {
          codes.push_back(services::MediationErrorCodeName(e.code));
        });
    if (failureRate > 0) {
      s.mediation().LoadInterstitial(kUnit);
      s.Steps(70);
    }
    s.mediation().ShowInterstitial(kUnit);
    s.Steps(3);
    EXPECT_EQ(codes, std::vector<std::string>{failureRate > 0 ? "AdDisplayFailed" : "FullscreenAdNotReady"});
    EXPECT_FALSE(s.screen().FullScreenUp()) << "nothing went on screen";
    // Holds in both rounds: an ad that failed to display is used up and does not go back to being
    // ready.
    EXPECT_FALSE(s.mediation().IsInterstitialReady(kUnit));
  }
}

struct RewardCase {
  const char* name;
  // True waits for the end of the video before closing; false closes at the first moment the ad
  // allows it.
  bool watched;
};

class RewardedVideo : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardedVideo, GrantsOnlyWhenWatchedToTheEnd) {
  Sim s([](engine::Settings& st) {
    OneSecond(MediationAdFormat::Rewarded, 1.0)(st);
    // The video counts down for 3 s but may be closed after 1 s. That gap of two seconds is what
    // makes an early close without a reward possible.
    st.SetFloat("simulation.mediation.rewarded.countdownSeconds", 3.f);
    st.SetFloat("simulation.mediation.rewarded.skipAfterSeconds", 1.f);
  });
  std::vector<std::string> heard;
  s.mediation().rewardReceived.Subscribe(
      [&](const std::string&, const services::MediationReward&, const services::MediationAdInfo&) {
        heard.push_back("reward");
      });
  s.mediation().rewarded.hidden.Subscribe(
      [&](const std::string&, const services::MediationAdInfo&) { heard.push_back("hidden"); });
  s.mediation().LoadRewardedAd(kUnit);
  s.Steps(70);
  s.mediation().ShowRewardedAd(kUnit);
  // The countdown is about 180 frames, so the limit of 400 is only there to stop the loop if the
  // end is never reached.
  if (GetParam().watched)
    for (int i = 0; i < 400 && !s.screen().WatchedToEnd(); ++i) s.Steps(1);
  // A fatal failure inside a helper returns only from the helper. This wrapper ends the test as
  // well, so an ad that never became closable is not followed by misleading failures below.
  ASSERT_NO_FATAL_FAILURE(s.CloseWhenClosable());
  s.Steps(3);
  // The order matters as well as the content: the reward has to arrive before the ad is reported
  // hidden.
  const std::vector<std::string> expected =
      GetParam().watched ? std::vector<std::string>{"reward", "hidden"} : std::vector<std::string>{"hidden"};
  EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(Closes, RewardedVideo,
                         ::testing::Values(RewardCase{"WatchedToTheEnd", true}, RewardCase{"SkippedEarly", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both networks share one screen. Two shows are asked for with no frame between them; the first
// goes up, the second waits in the queue, and closing the first brings up the second.
TEST(SimulatedNetworksOnOneScreen, TwoShowsInOneFrameGoUpOneAfterTheOther) {
  Sim s([](engine::Settings& st) {
    OneSecond(MediationAdFormat::Interstitial, 1.0)(st);
    st.SetDouble("simulation.direct.appOpen.fillRate", 1.0);
  });
  std::shared_ptr<services::DirectFullScreenAd> appOpen;
  s.direct().LoadAppOpen(kDirectUnit, {}, [&](auto a, const auto&) { appOpen = a; });
  s.mediation().LoadInterstitial(kUnit);
  s.Steps(150);
  ASSERT_NE(appOpen, nullptr);
  s.mediation().ShowInterstitial(kUnit);
  appOpen->Show();
  // Few enough frames that the first ad is still up and the queue can be inspected.
  s.Steps(2);
  ASSERT_TRUE(s.screen().FullScreenUp());
  EXPECT_EQ(s.screen().Current()->network, "mediation network") << "the one asked first";
  EXPECT_EQ(s.screen().WaitingCount(), 1u);
  s.CloseWhenClosable();
  s.Steps(3);
  ASSERT_TRUE(s.screen().FullScreenUp());
  EXPECT_EQ(s.screen().Current()->network, "direct network");
  EXPECT_EQ(s.screen().Current()->format, services::FullScreenAdFormat::AppOpen);
  s.CloseWhenClosable();
  s.Steps(3);
  const auto lines = s.lines->Lines();
  // Finds the first recorded line that contains the text. A smaller index means an earlier line,
  // which is how the close and the second opening are put in order.
  auto at = [&](const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
    return -1L;
  };
  EXPECT_LT(at("interstitial.hidden"), at("fullScreenContentOpened")) << "the second went up after the first closed";
}

// ---------------------------------------------------------------------------------------
// The direct app-open lifetime

struct LifetimeCase {
  const char* name;
  // Zero turns expiry off, as the last row shows.
  double lifetimeHours;
  // How far the clock is moved after the load. The ad's real age is this plus the few frames
  // stepped since it was filled.
  double ageHours;
  bool canShow;
};

class DirectAppOpenLifetime : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(DirectAppOpenLifetime, AnAdOlderThanItsLifetimeCannotShow) {
  const LifetimeCase& c = GetParam();
  Sim s([&](engine::Settings& st) {
    st.SetDouble("simulation.direct.appOpen.fillRate", 1.0);
    st.SetDouble("simulation.direct.appOpen.lifetimeHours", c.lifetimeHours);
  });
  std::shared_ptr<services::DirectFullScreenAd> ad;
  s.direct().LoadAppOpen(kDirectUnit, {}, [&](auto a, const auto&) { ad = a; });
  s.Steps(120);
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> failed;
  ad->fullScreenContentFailed.Subscribe([&](const services::DirectAdError& e) { failed.push_back(e.message); });
  // Moves the clock without running a frame, so the check that follows shows that expiry is worked
  // out from the clock when asked, not by work done each frame.
  s.engine.clock().Advance(engine::TimeSpan::FromHours(c.ageHours));
  EXPECT_EQ(ad->CanShowAd(), c.canShow);
  // Called for expired ads too: the call must then report a failure and leave the screen empty.
  ad->Show();
  s.Steps(3);
  EXPECT_EQ(s.screen().FullScreenUp(), c.canShow);
  const std::vector<std::string> expected =
      c.canShow ? std::vector<std::string>{} : std::vector<std::string>{"The ad has expired."};
  EXPECT_EQ(failed, expected);
}

// With a lifetime of 1 hour, 0.9 hours is 54 minutes, and the two seconds of stepping do not bring
// it near the limit. At 1.0 hours the ad has reached its lifetime and is already refused. With a
// lifetime of 0, five hours change nothing.
INSTANTIATE_TEST_SUITE_P(
    Ages, DirectAppOpenLifetime,
    ::testing::Values(LifetimeCase{"YoungerThanItsLifetime", 1.0, 0.9, true},
                      LifetimeCase{"AsOldAsItsLifetime", 1.0, 1.0, false},
                      LifetimeCase{"NeverExpiredByTheNetwork", 0.0, 5.0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatedDirectAds, AShownAdCannotShowAgain) {
  Sim s([](engine::Settings& st) { st.SetDouble("simulation.direct.interstitial.fillRate", 1.0); });
  std::shared_ptr<services::DirectFullScreenAd> ad;
  s.direct().LoadInterstitial(kDirectUnit, {}, [&](auto a, const auto&) { ad = a; });
  s.Steps(200);
  ASSERT_NE(ad, nullptr);
  ad->Show();
  // No frame has run since Show, so the ad counts as used from the call itself, even while it may
  // still be waiting for the screen.
  EXPECT_FALSE(ad->CanShowAd());
  std::vector<std::string> failed;
  ad->fullScreenContentFailed.Subscribe([&](const services::DirectAdError& e) { failed.push_back(e.message); });
  ad->Show();
  s.Steps(3);
  EXPECT_EQ(failed, std::vector<std::string>{"The ad has already been shown."});
  // Shown and waiting ads are added together, so the refused second call is caught whether it
  // reached the screen or only the queue.
  EXPECT_EQ(s.screen().ShownCount() + s.screen().WaitingCount(), 1u);
}

// ---------------------------------------------------------------------------------------
// Banners

TEST(SimulatedMediationAds, ABannerIsDrawnAtItsPlaceOnlyWhileLoadedAndShown) {
  Sim s([](engine::Settings& st) {
    OneSecond(MediationAdFormat::Banner, 1.0)(st);
    OneSecond(MediationAdFormat::MRec, 1.0)(st);
  });
  auto& m = s.mediation();
  m.CreateBanner(kUnit, services::MediationScreenPosition::TopCenter);
  m.CreateMRec("00000000000000e1", services::MediationScreenPosition::BottomLeft);
  // Showing is asked for before the load has finished. The request is remembered, and the banner
  // appears once both conditions hold.
  m.ShowBanner(kUnit);
  m.ShowMRec("00000000000000e1");
  // Half of the 60-frame latency; the 40 frames further down take the total to 70.
  s.Steps(30);
  EXPECT_FALSE(s.screen().BannerRect("banner " + kUnit)) << "not before it has loaded";
  s.Steps(40);
  const auto banner = s.screen().BannerRect("banner " + kUnit);
  const auto mrec = s.screen().BannerRect("mrec 00000000000000e1");
  // Both results are optional, so this has to stop the test before they are dereferenced.
  ASSERT_TRUE(banner && mrec);
  EXPECT_EQ((*banner)[2], 320.f);
  // The rectangle is x, y, width, height, with y measured up from the bottom edge. A banner at the
  // top therefore has y plus height equal to the screen height of 720, and one at the bottom has y
  // equal to 0.
  EXPECT_EQ((*banner)[1] + (*banner)[3], 720.f) << "at the top";
  EXPECT_EQ((*mrec)[2], 300.f);
  EXPECT_EQ((*mrec)[3], 250.f);
  EXPECT_EQ((*mrec)[0], 0.f) << "at the left";
  m.UpdateBannerPosition(kUnit, services::MediationScreenPosition::BottomRight);
  // Read without stepping a frame: a new position takes effect at once, and so does the hide that
  // follows.
  EXPECT_EQ((*s.screen().BannerRect("banner " + kUnit))[1], 0.f) << "moved to the bottom";
  m.HideBanner(kUnit);
  EXPECT_FALSE(s.screen().BannerRect("banner " + kUnit));
  EXPECT_TRUE(s.lines->Contains("note mediation banner.revenuePaid")) << "paid when first seen";
}

TEST(SimulatedDirectAds, ABannerViewShowsItselfOnceLoadedUnlessHiddenAndGoesWhenDestroyed) {
  Sim s([](engine::Settings& st) { st.SetDouble("simulation.direct.banner.fillRate", 1.0); });
  // Views are numbered in the order they are created, so this one is "direct banner#1" and the
  // next "direct banner#2". Swapping the two lines would swap the names checked below.
  auto shown = s.direct().CreateBannerView(kDirectUnit, services::DirectAdSize::Banner(), services::DirectAdPosition::Top);
  auto hidden = s.direct().CreateBannerView(kDirectUnit, services::DirectAdSize::Banner(),
                                            services::DirectAdPosition::BottomLeft);
  int paid = 0;
  shown->paid.Subscribe([&](const services::DirectAdValue&) { ++paid; });
  shown->LoadAd({});
  hidden->LoadAd({});
  // Hidden while its load is still under way, so finishing the load must not bring it up on its
  // own.
  hidden->Hide();
  s.Steps(120);
  EXPECT_TRUE(s.screen().BannerRect("direct banner#1"));
  EXPECT_FALSE(s.screen().BannerRect("direct banner#2")) << "hidden until shown";
  EXPECT_EQ(paid, 1);
  hidden->Show();
  EXPECT_TRUE(s.screen().BannerRect("direct banner#2"));
  shown->Destroy();
  EXPECT_FALSE(s.screen().BannerRect("direct banner#1")) << "a destroyed banner disappears";
  shown->Show();
  EXPECT_FALSE(s.screen().BannerRect("direct banner#1")) << "and stays gone";
}

// ---------------------------------------------------------------------------------------
// Repeating a run

std::vector<std::string> AdRun(std::uint64_t seed) {
  // No knobs are set, so the run uses the default fill rates and latencies, and the seed is what
  // tells one run from another.
  Sim s({}, seed);
  auto& m = s.mediation();
  m.CreateBanner(kUnit, services::MediationScreenPosition::TopCenter);
  m.ShowBanner(kUnit);
  for (int round = 0; round < 3; ++round) {
    m.LoadInterstitial("0000000000000101");
    m.LoadRewardedAd("0000000000000f01");
    s.direct().LoadAppOpen(kDirectUnit, {}, [](auto ad, const auto&) {
      // The ad is null when the load failed, which may well happen with the default fill rate.
      if (ad) ad->Show();
    });
    s.Steps(200);
    // Shows are asked for whether or not the loads filled. A show without a ready ad is reported
    // as a display failure, so that outcome is part of the compared lines too.
    m.ShowInterstitial("0000000000000101");
    m.ShowRewardedAd("0000000000000f01");
    // At most three full-screen ads can be up or waiting in a round: app open, interstitial and
    // rewarded. Closing them all keeps one round from running into the next.
    for (int i = 0; i < 3 && s.screen().FullScreenUp() + s.screen().WaitingCount() > 0; ++i) s.CloseWhenClosable();
    s.Steps(10);
  }
  return s.lines->Lines();
}

TEST(SimulatedNetworksRun, RepeatsForOneSeedAndChangesWithIt) {
  const auto once = AdRun(11);
  // Guards the comparison below, since two runs that recorded next to nothing would also be equal.
  EXPECT_GT(once.size(), 30u);
  EXPECT_EQ(AdRun(11), once);
  EXPECT_NE(AdRun(12), once);
}

}  // namespace
