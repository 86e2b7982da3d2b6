// The simulated services' start-ups: the initialiser, the mediation network (the SDK key never
// shown, started after a seeded delay) and the direct network (its adapter-status map from the
// knobs); a run repeats for one seed and changes with the seeds and knobs; bad knobs are
// reported naming the key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/services/simulated/SimulatedServices.h"
#include "platform/services/simulated/SimulationKnobs.h"
#include "support/SimulatedServicesFixture.h"
#include "support/TestEngine.h"

namespace {

using testing_support::kFrame;

using Sim = testing_support::SimulatedServicesFixture;

// An SDK key of the form the game holds (86 characters).
const std::string kKey(86, 'K');

// The delay is checked by counting frames: the callback stores the frame number of each start, so
// one vector shows both how often the network started and when. At sixty frames a second, 0.75 s
// is frame 45 and 1.25 s is frame 75; the upper bound of 77 leaves two frames for the delivery.
TEST(SimulatedMediation, StartsOnceAfterADelayInItsRangeAndNeverShowsTheKey) {
  Sim s({}, 7);
  auto& m = s.sim->mediation();
  std::vector<std::uint64_t> startedAt;
  m.started.Subscribe([&](const services::MediationSdkConfiguration&) { startedAt.push_back(s.engine.time().frameCount()); });
  m.SetHasUserConsent(true);
  m.SetSdkKey(kKey);
  m.InitializeSdk();
  // 200 frames are over three seconds, far past the latest allowed start at frame 77, so a second,
  // unwanted start would also land in the vector before its size is checked.
  s.Steps(200);
  // An ASSERT, because the next lines read element 0 and must not run on an empty vector.
  ASSERT_EQ(startedAt.size(), 1u);
  EXPECT_GE(startedAt[0], 45u) << "not before three quarters of a second";
  EXPECT_LE(startedAt[0], 77u) << "nor much after a second and a quarter";
  EXPECT_TRUE(m.IsInitialized());
  EXPECT_EQ(m.Consent(), true);
  EXPECT_TRUE(s.lines->Contains("call mediation SetSdkKey ***"));
  EXPECT_TRUE(s.lines->Contains("note mediation started"));
  // Searching for the first eight characters instead of all 86 also catches a key that was cut
  // short before it was logged.
  for (const auto& line : s.lines->Lines()) EXPECT_EQ(line.find(kKey.substr(0, 8)), std::string::npos) << line;
}

// The load is asked for without InitializeSdk, so the log should hold the two calls and no
// notification of any kind.
TEST(SimulatedMediation, ALoadIsWrittenDownAndNotReadyBeforeItsLatency) {
  Sim s({}, 1);
  auto& m = s.sim->mediation();
  m.LoadInterstitial("unit-1");
  // The query is itself written to the log together with its answer, which is what the "-> false"
  // check below looks for.
  EXPECT_FALSE(m.IsInterstitialReady("unit-1"));
  s.Steps(10);
  EXPECT_TRUE(s.lines->Contains("call mediation LoadInterstitial unit-1"));
  EXPECT_TRUE(s.lines->Contains("call mediation IsInterstitialReady unit-1 -> false"));
  // The text stops before an event name, so a start, a finished load or a failed one would each
  // break this check. Ten frames are a sixth of a second.
  EXPECT_FALSE(s.lines->Contains("note mediation")) << "the shipped latency is more than ten frames";
}

// Starts the direct network, steps two seconds of game time and hands back the status it completed
// with. The callback refers to the local vector, so the steps that deliver it have to run in here,
// before the vector goes away.
services::DirectInitializationStatus StartDirect(Sim& s) {
  std::vector<services::DirectInitializationStatus> got;
  s.sim->direct().Initialize([&](const services::DirectInitializationStatus& st) { got.push_back(st); });
  s.Steps(120);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns one. That is also why the next line has to cope with an empty vector.
  EXPECT_EQ(got.size(), 1u) << "one completion per start";
  return got.empty() ? services::DirectInitializationStatus{} : got[0];
}

TEST(SimulatedDirect, TheStartUpMapHoldsItsOwnAdapterFirstThenTheKnobsAdapters) {
  Sim s({}, 3);
  const auto status = StartDirect(s);
  // One own adapter plus the three defaults. The loop below indexes up to the number of defaults,
  // so this count has to change together with DefaultAdapters().
  ASSERT_EQ(status.adapters.size(), 4u);
  EXPECT_EQ(status.adapters[0].first, services::kDirectOwnAdapter);
  // The line above compares with a constant, which would still match if the constant itself were
  // changed; this one ties down part of its text.
  EXPECT_NE(status.adapters[0].first.find("MobileAds"), std::string::npos);
  EXPECT_EQ(status.adapters[0].second.initializationState, services::DirectAdapterState::Ready);
  const auto defaults = services::SimulationKnobs::DefaultAdapters();
  // The own adapter takes place 0, so default i is found at place i + 1, in the order the defaults
  // are listed.
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(status.adapters[i + 1].first, defaults[i].className);
    EXPECT_EQ(status.adapters[i + 1].second.initializationState,
              defaults[i].ready ? services::DirectAdapterState::Ready : services::DirectAdapterState::NotReady);
    EXPECT_EQ(status.adapters[i + 1].second.description, defaults[i].description);
  }
}

TEST(SimulatedDirect, KnobsChooseTheAdaptersAndWhetherEachIsReady) {
  engine::Engine e(testing_support::TestConfig());
  // Loaded before the services are built, so the knobs are in place whenever the services read
  // them.
  ASSERT_TRUE(e.settings().LoadText(R"({"simulation": {"direct": {"ownAdapterReady": false, "adapters": [
      {"className": "sim.OneAdapter", "ready": false, "description": "Down for maintenance"},
      {"className": "sim.TwoAdapter"}]}}})",
                                    "knobs.json"));
  services::SimulatedServices sim(e);
  std::vector<services::DirectInitializationStatus> got;
  sim.direct().Initialize([&](const services::DirectInitializationStatus& st) { got.push_back(st); });
  for (int i = 0; i < 120; ++i) e.Step(kFrame);
  ASSERT_EQ(got.size(), 1u);
  const auto& a = got[0].adapters;
  // The knobs' list replaces the default one: the own adapter and two from the list make 3, where
  // adding to the three defaults would give 6.
  ASSERT_EQ(a.size(), 3u);
  // An own adapter that is not ready does not hold up the start: the completion still came once,
  // with the state in its map.
  EXPECT_EQ(a[0].second.initializationState, services::DirectAdapterState::NotReady);
  EXPECT_EQ(a[1].first, "sim.OneAdapter");
  EXPECT_EQ(a[1].second.initializationState, services::DirectAdapterState::NotReady);
  EXPECT_EQ(a[1].second.description, "Down for maintenance");
  EXPECT_EQ(a[2].first, "sim.TwoAdapter");
  EXPECT_EQ(a[2].second.initializationState, services::DirectAdapterState::Ready) << "ready unless told";
}

// The service-log lines of both networks' start-ups, two of each.
std::vector<std::string> StartUps(std::uint64_t seed, const std::function<void(engine::Settings&)>& tweak = {}) {
  Sim s(tweak, seed);
  // All four starts are asked for before the first step, so they overlap. The second InitializeSdk
  // is not swallowed by the first; each call gets a start of its own.
  for (int i = 0; i < 2; ++i) {
    s.sim->mediation().InitializeSdk();
    s.sim->direct().Initialize([](const services::DirectInitializationStatus&) {});
  }
  // Long enough for both networks to finish, so the returned lines hold the notifications as well
  // as the calls.
  s.Steps(200);
  return s.lines->Lines();
}

TEST(SimulatedNetworks, AStartUpRepeatsForOneSeedAndDiffersByTheSeedsAndTheKnobs) {
  // Each line opens with its frame number, so comparing the vectors compares the times of the
  // starts and not just their order.
  const auto once = StartUps(11);
  EXPECT_EQ(once.size(), 8u) << "four calls, four notifications";
  EXPECT_EQ(StartUps(11), once) << "the same seed, the same lines at the same game times";
  // One differing line is enough, but delays show up as whole frames, so two seeds can give equal
  // lines by chance. If the way delays are drawn changes, this seed or the knob seed below may
  // have to be chosen anew.
  EXPECT_NE(StartUps(12), once) << "the run's seed";
  // The run's seed stays at 11, so a difference can come only from the knob.
  EXPECT_NE(StartUps(11, [](engine::Settings& st) { st.SetInt("simulation.seed", 5); }), once) << "the knob seed";
  // With both bounds at 0.5 s the seed has no range left to draw from, and both mediation starts
  // fall due after the same thirty frames.
  const auto fixed = StartUps(11, [](engine::Settings& st) {
    st.SetFloat("simulation.mediation.startDelayMinSeconds", 0.5f);
    st.SetFloat("simulation.mediation.startDelayMaxSeconds", 0.5f);
  });
  EXPECT_NE(fixed, once) << "the delay knobs";
  // Counted so that the loop cannot pass by finding no matching line at all.
  int started = 0;
  for (const auto& line : fixed)
    if (line.find("note mediation started") != std::string::npos) {
      ++started;
      // rfind with position 0 tries the very start of the line and nowhere else, so this means
      // "begins with".
      EXPECT_EQ(line.rfind("[f32 ", 0), 0u) << "half a second, then the next frame: " << line;
    }
  EXPECT_EQ(started, 2);
}

TEST(SimulatedInitializer, CompletesAfterItsDelayOrFailsWithTheKnobsMessage) {
  // Held as std::string, not const char*, because the body calls empty() on it and joins it to a
  // literal with +.
  for (const std::string failure : {"", "no services here"}) {
    Sim s([&](engine::Settings& st) { st.SetString("simulation.initializer.failure", failure); }, 1);
    auto done = s.sim->initializer().Initialize();
    // The two checks bracket the default delay: not done after 10 frames (a sixth of a second),
    // done after 30 (half a second). A default outside that span needs other step counts here.
    s.Steps(10);
    EXPECT_FALSE(done.Done()) << "not at once";
    s.Steps(20);
    // A failed start also completes; success or failure is told by ok in the value, which is read
    // only once this has passed.
    ASSERT_TRUE(done.Done());
    EXPECT_EQ(done.Value().ok, failure.empty());
    EXPECT_EQ(done.Value().message, failure);
    EXPECT_TRUE(s.lines->Contains(failure.empty() ? "note initializer initialized" : "note initializer failed " + failure));
  }
}

// --- Knobs ---

struct BadKnob {
  // Becomes the end of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  // JSON with exactly one mistake in it, since the test accepts exactly one log entry.
  const char* settings;
  // The full message after the "settings: build.json: " prefix; it is compared whole, so rewording
  // a report means changing its row here.
  const char* says;
};

class SimulationBadKnob : public ::testing::TestWithParam<BadKnob> {};

// Both readers run over the same settings and share one log, so a single entry also shows that the
// reader whose section is not at fault stays quiet.
TEST_P(SimulationBadKnob, IsReportedNamingTheKeyAndTheDefaultIsUsed) {
  engine::Log log;
  auto sink = std::make_shared<engine::MemorySink>();
  // Added before the text is loaded, so a complaint from the loading itself would be counted too.
  log.AddSink(sink);
  engine::Settings settings(log);
  // Loading succeeds because the JSON is well formed; the values are judged later, by the readers.
  // The name passed here comes back in the message.
  ASSERT_TRUE(settings.LoadText(GetParam().settings, "build.json"));
  const services::SimulationKnobs k = services::ReadSimulationKnobs(settings, log);
  const services::RemoteConfigKnobs r = services::ReadRemoteConfigKnobs(settings, log);
  ASSERT_EQ(sink->Entries().size(), 1u);
  EXPECT_EQ(sink->Entries()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(sink->Entries()[0].message, std::string("settings: build.json: ") + GetParam().says);
  // Default-constructed knobs serve as the expected values, so a changed default needs no change
  // here.
  const services::SimulationKnobs d;
  const services::RemoteConfigKnobs rd;
  // This field, the status and the timeout are each the bad value in one row. In the other rows
  // they are absent from the text, which must give the default without a report.
  EXPECT_EQ(k.mediationStart.minSeconds, d.mediationStart.minSeconds);
  EXPECT_EQ(k.analyticsStatus, d.analyticsStatus);
  EXPECT_EQ(r.timeoutMs, rd.timeoutMs);
  EXPECT_EQ(r.url, "");
}

// List places in the messages count from 0, so the second of two equal adapters is reported as
// adapters.1. A maximum is checked against its minimum and the message quotes both: 1 is refused
// because the minimum is 1.5.
INSTANTIATE_TEST_SUITE_P(
    Knobs, SimulationBadKnob,
    ::testing::Values(
        BadKnob{"NegativeDelay", R"({"simulation": {"mediation": {"startDelayMinSeconds": -1}}})",
                "simulation.mediation.startDelayMinSeconds: expected a number of seconds from 0 to 60, found -1"},
        BadKnob{"MaxBelowMin", R"({"simulation": {"direct": {"startDelayMinSeconds": 1.5, "startDelayMaxSeconds": 1}}})",
                "simulation.direct.startDelayMaxSeconds: expected at least simulation.direct.startDelayMinSeconds "
                "(1.5), found 1"},
        BadKnob{"UnknownStatus", R"({"simulation": {"analytics": {"dependencyStatus": "Fine"}}})",
                "simulation.analytics.dependencyStatus: expected a dependency status name (Available, "
                "UnavailableMissing, ...), found 'Fine'"},
        BadKnob{"AdapterWithoutName", R"({"simulation": {"direct": {"adapters": [{"ready": true}]}}})",
                "simulation.direct.adapters.0.className: expected the adapter's class name, found none"},
        BadKnob{"AdapterTwice",
                R"({"simulation": {"direct": {"adapters": [{"className": "a.X"}, {"className": "a.X"}]}}})",
                "simulation.direct.adapters.1.className: expected a class name not given before, found 'a.X' again"},
        BadKnob{"AdaptersNotAList", R"({"simulation": {"direct": {"adapters": {"className": "a.X"}}}})",
                "simulation.direct.adapters: expected an array, found an object"},
        BadKnob{"FillAboveOne", R"({"simulation": {"mediation": {"interstitial": {"fillRate": 1.5}}}})",
                "simulation.mediation.interstitial.fillRate: expected a share from 0 to 1, found 1.5"},
        BadKnob{"LatencyMaxBelowMin",
                R"({"simulation": {"direct": {"banner": {"loadLatencyMinSeconds": 2, "loadLatencyMaxSeconds": 1}}}})",
                "simulation.direct.banner.loadLatencyMaxSeconds: expected at least "
                "simulation.direct.banner.loadLatencyMinSeconds (2), found 1"},
        BadKnob{"UnknownErrorName", R"({"simulation": {"mediation": {"rewarded": {"errorCode": "Empty"}}}})",
                "simulation.mediation.rewarded.errorCode: expected an error code's name (NoFill, NetworkTimeout, ...) "
                "or its number, found 'Empty'"},
        BadKnob{"NegativeRevenue", R"({"simulation": {"mediation": {"banner": {"revenue": -0.5}}}})",
                "simulation.mediation.banner.revenue: expected US dollars from 0 to 1, found -0.5"},
        BadKnob{"UnknownRevenuePrecision", R"({"simulation": {"mediation": {"mrec": {"revenuePrecision": "rough"}}}})",
                "simulation.mediation.mrec.revenuePrecision: expected exact, estimated, publisher_defined or "
                "undisclosed, found 'rough'"},
        BadKnob{"TooMuchPaid", R"({"simulation": {"direct": {"interstitial": {"valueMicros": 5000000}}}})",
                "simulation.direct.interstitial.valueMicros: expected an integer from 0 to 1000000, found 5000000"},
        BadKnob{"UnknownPrecision", R"({"simulation": {"direct": {"appOpen": {"precision": "Exact"}}}})",
                "simulation.direct.appOpen.precision: expected Unknown, Estimated, PublisherProvided or Precise, "
                "found 'Exact'"},
        BadKnob{"LowerCaseCurrency", R"({"simulation": {"direct": {"currency": "usd"}}})",
                "simulation.direct.currency: expected a currency code of three capital letters, found 'usd'"},
        BadKnob{"LifetimeTooLong", R"({"simulation": {"direct": {"appOpen": {"lifetimeHours": 100}}}})",
                "simulation.direct.appOpen.lifetimeHours: expected hours from 0 to 48, found 100"},
        BadKnob{"EmptyErrorMessage", R"({"simulation": {"direct": {"banner": {"errorMessage": ""}}}})",
                "simulation.direct.banner.errorMessage: expected a text that is not empty, found an empty one"},
        BadKnob{"ZeroTimeout", R"({"remoteConfig": {"timeoutMs": 0}})",
                "remoteConfig.timeoutMs: expected an integer from 1 to 60000, found 0"},
        BadKnob{"TinyCap", R"({"remoteConfig": {"maxBytes": 1}})",
                "remoteConfig.maxBytes: expected an integer from 2 to 16777216, found 1"},
        BadKnob{"OtherScheme", R"({"remoteConfig": {"url": "ftp://config.example/c.json"}})",
                "remoteConfig.url: expected an http address, found one that uses the scheme 'ftp': only http and "
                "https addresses are fetched (nothing is fetched)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulationKnobs, TheShippedSettingsHoldEveryKnobWithItsDefault) {
  engine::Engine e(testing_support::TestConfig());
  auto sink = std::make_shared<engine::MemorySink>();
  // Added once the engine is up, so the entries checked below come from the two readers and not
  // from the engine's own start.
  e.log().AddSink(sink);
  const services::SimulationKnobs k = services::ReadSimulationKnobs(e.settings(), e.log());
  const services::RemoteConfigKnobs r = services::ReadRemoteConfigKnobs(e.settings(), e.log());
  EXPECT_TRUE(sink->Entries().empty());
  const services::SimulationKnobs d;
  const services::RemoteConfigKnobs rd;
  // Comparing values would not notice a key missing from the settings, since a missing key quietly
  // gives the same default. Has() is what shows that the key is written there.
  for (const char* key : {"remoteConfig.url", "remoteConfig.timeoutMs", "remoteConfig.maxBytes",
                          "remoteConfig.headlessDelaySeconds", "simulation.seed", "simulation.initializer.delaySeconds",
                          "simulation.analytics.dependencyStatus", "simulation.mediation.startDelayMinSeconds",
                          "simulation.direct.startDelayMaxSeconds", "simulation.direct.adapters",
                          "simulation.mediation.networkName", "simulation.mediation.interstitial.fillRate",
                          "simulation.mediation.rewarded.skipAfterSeconds", "simulation.mediation.banner.refreshSeconds",
                          "simulation.direct.currency", "simulation.direct.appOpen.lifetimeHours",
                          "simulation.direct.banner.valueMicros"})
    EXPECT_TRUE(e.settings().Has(key)) << key;
  EXPECT_EQ(r.url, "") << "shipped empty: nothing is fetched";
  EXPECT_EQ(r.timeoutMs, rd.timeoutMs);
  EXPECT_EQ(r.maxBytes, rd.maxBytes);
  // Compared without a tolerance, so the number in the settings and the default in the code have
  // to read as the same value; changing one means changing the other.
  EXPECT_EQ(k.mediationStart.maxSeconds, d.mediationStart.maxSeconds);
  EXPECT_EQ(k.mediationAds.interstitial.revenue, d.mediationAds.interstitial.revenue);
  EXPECT_EQ(k.mediationAds.rewarded.countdownSeconds, d.mediationAds.rewarded.countdownSeconds);
  EXPECT_EQ(k.mediationAds.banner.errorCode, d.mediationAds.banner.errorCode);
  EXPECT_EQ(k.directAds.appOpen.valueMicros, d.directAds.appOpen.valueMicros);
  EXPECT_EQ(k.directAds.banner.fillRate, d.directAds.banner.fillRate);
  // The sizes must agree before the loop indexes both lists. Adapters are compared place by place,
  // so their order in the settings counts too.
  ASSERT_EQ(k.directAdapters.size(), d.directAdapters.size());
  for (std::size_t i = 0; i < d.directAdapters.size(); ++i) {
    EXPECT_EQ(k.directAdapters[i].className, d.directAdapters[i].className);
    EXPECT_EQ(k.directAdapters[i].ready, d.directAdapters[i].ready);
  }
}

}  // namespace
