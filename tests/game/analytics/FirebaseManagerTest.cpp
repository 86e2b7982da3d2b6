// The analytics manager: events wait for the dependency check and are dropped while analytics
// is unavailable; a check that fails with an error is tried again 3 seconds of game time later;
// the two ad-impression operations and their six parameters; a copy in a later scene; and the
// check's completion arriving on a real worker thread (the ThreadTest suite, labelled "thread"
// so it can run under ThreadSanitizer).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "game/ads/AdsScene.h"
#include "platform/services/ServiceSet.h"
#include "platform/services/scripted/ScriptedAnalyticsSdk.h"

namespace {

using ads_test::AdsEngine;
using services::AnalyticsParameter;
using services::DependencyStatus;

// A scene with nothing but the manager, used by the fixture and by the worker thread test, so that
// no other component adds calls to the analytics platform.
constexpr const char* kAnalyticsOnly = R"({"objects": [{"name": "Analytics", "components": [{"type": "FirebaseManager"}]}]})";

// Each test starts with the manager alive and its dependency check still pending, then picks the
// outcome: Complete, FailDependencyCheck or nothing at all. manager is a plain pointer that owns
// nothing, so it must not be used once its scene object has been destroyed.
struct Analytics : ::testing::Test {
  AdsEngine a;
  FirebaseManager* manager = nullptr;

  void SetUp() override {
    a.Attach(kAnalyticsOnly);
    a.Steps(1);
    manager = FirebaseManager::instance.Get();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use manager
    // without checking it.
    ASSERT_NE(manager, nullptr);
  }
  /// The check's completion reaches the game, then its main-loop half runs.
  void Complete(DependencyStatus status) {
    // This ASSERT returns from Complete only; the calling test carries on, so a failure here may
    // be followed by others that it caused.
    ASSERT_TRUE(a.s.analytics().CompleteDependencyCheck(status));
    a.Steps(2);
  }
  [[nodiscard]] const std::vector<services::ScriptedAnalyticsSdk::LoggedEvent>& Events() const {
    return a.s.analytics().Events();
  }
};

TEST_F(Analytics, TheCheckStartsBeforeTheFirstFrame) {
  EXPECT_EQ(a.s.analytics().Calls(), std::vector<std::string>{"CheckAndFixDependencies"});
}

TEST_F(Analytics, AnEventBeforeTheCheckHasCompletedIsDropped) {
  manager->LogEvent("early");
  EXPECT_TRUE(Events().empty());
}

TEST_F(Analytics, AnAvailablePlatformIsBroughtUpAndSendsEvents) {
  Complete(DependencyStatus::Available);
  // The whole call list is compared, so the order counts: collection is switched on before the
  // default app is brought up, and nothing else is called.
  EXPECT_EQ(a.s.analytics().Calls(), (std::vector<std::string>{"CheckAndFixDependencies",
                                                                "SetAnalyticsCollectionEnabled true",
                                                                "BringUpDefaultApp"}));
  manager->LogEvent("hollowvigil3");
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, "hollowvigil3");
  EXPECT_TRUE(Events()[0].parameters.empty());
}

TEST_F(Analytics, AnUnavailablePlatformDropsEventsForTheRestOfTheRun) {
  Complete(DependencyStatus::UnavailableUpdateRequired);
  // The retry test below sees a second check after about 180 frames. 600 is more than three such
  // waits, so a retry after this status would show in the call list.
  a.Steps(600);
  manager->LogEvent("late");
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(a.s.analytics().Calls(), std::vector<std::string>{"CheckAndFixDependencies"});  // no retry
  // GoogleTest evaluates the streamed message only when the check fails, so front() is never
  // called on an empty list.
  EXPECT_TRUE(a.log->Entries().empty()) << a.log->Entries().front().message;  // diagnostics are discarded
}

TEST_F(Analytics, ACheckThatFailsIsTriedAgainThreeSecondsLater) {
  ASSERT_TRUE(a.s.analytics().FailDependencyCheck("play services missing"));
  a.Steps(2);
  EXPECT_EQ(a.s.analytics().CallCount("CheckAndFixDependencies"), 1);
  // The wait runs from the frame in which the failure reaches the game. With 60 frames to the
  // second, 170 frames are about 2.8 s and must not retry; 12 more make 182, just over 3 s, and
  // must.
  a.Steps(170);  // not yet 3 s after the failure arrived
  EXPECT_EQ(a.s.analytics().CallCount("CheckAndFixDependencies"), 1);
  a.Steps(12);
  EXPECT_EQ(a.s.analytics().CallCount("CheckAndFixDependencies"), 2);
  manager->LogEvent("still waiting");
  EXPECT_TRUE(Events().empty());
  Complete(DependencyStatus::Available);
  manager->LogEvent("now");
  // One event, not two: "still waiting" was dropped while the second check was pending, not kept
  // and sent once the platform became available.
  ASSERT_EQ(Events().size(), 1u);
}

TEST_F(Analytics, TheRetryWaitsOnGameTime) {
  ASSERT_TRUE(a.s.analytics().FailDependencyCheck("busy"));
  a.Steps(2);
  // Stopped only after the failure has arrived, so the wait is already running. 600 frames at
  // scale 0 add no game time, and the count must stay at 1.
  a.engine.time().SetTimeScale(0.f);
  a.Steps(600);
  EXPECT_EQ(a.s.analytics().CallCount("CheckAndFixDependencies"), 1);
  a.engine.time().SetTimeScale(1.f);
  // About 3.3 s of game time, enough for a complete wait even if none of it had passed before the
  // pause.
  a.Steps(200);
  EXPECT_EQ(a.s.analytics().CallCount("CheckAndFixDependencies"), 2);
}

TEST_F(Analytics, APlatformErrorWhileSendingStaysInside) {
  Complete(DependencyStatus::Available);
  // FailNextEvent covers a single event, so it is armed again before each of the three ways of
  // sending. The empty list at the end confirms that each call met its refusal, since an accepted
  // event would have been recorded.
  a.s.analytics().FailNextEvent("refused");
  EXPECT_NO_THROW(manager->LogEvent("x"));
  a.s.analytics().FailNextEvent("refused");
  EXPECT_NO_THROW(manager->FireBaseTrackMaxAdImpression({}));
  a.s.analytics().FailNextEvent("refused");
  EXPECT_NO_THROW(manager->FireBaseTrackAdmobAdImpression({}, std::nullopt, std::nullopt, std::nullopt));
  EXPECT_TRUE(Events().empty());
}

// --- Impressions ------------------------------------------------------------------------------

std::vector<std::string> Texts(const std::vector<AnalyticsParameter>& ps) {
  // Unlike Described in the mediation revenue tests, this does not mark doubles, so a number and
  // the same digits as text look alike. Tests that care about the type look at the variant as
  // well.
  std::vector<std::string> out;
  for (const auto& p : ps)
    out.push_back(p.name + "=" + (std::holds_alternative<double>(p.value) ? std::to_string(std::get<double>(p.value))
                                                                          : std::get<std::string>(p.value)));
  return out;
}

// Complete is not called, so the check is still pending. LogEvent drops its event in this state,
// but an impression goes straight out. Here currency comes before value, the reverse of the order
// the mediation revenue tests expect.
TEST_F(Analytics, AMediationImpressionSendsSixParametersWithoutWaitingForTheCheck) {
  services::MediationAdInfo info;
  info.networkName = "Vungle";
  info.adUnitIdentifier = "0000000000000101";
  info.adFormat = "INTER";
  info.revenue = 0.0125;
  manager->FireBaseTrackMaxAdImpression(info);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, "ad_impression");
  EXPECT_EQ(Texts(Events()[0].parameters),
            (std::vector<std::string>{"ad_platform=AppLovin", "ad_source=Vungle", "ad_unit_name=0000000000000101",
                                      "ad_format=INTER", "currency=USD", "value=0.012500"}));
  EXPECT_TRUE(std::holds_alternative<double>(Events()[0].parameters[5].value));
}

TEST_F(Analytics, AMediationImpressionWithoutNamesSaysUnknown) {
  manager->FireBaseTrackMaxAdImpression({});
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Texts(Events()[0].parameters),
            (std::vector<std::string>{"ad_platform=AppLovin", "ad_source=unknown", "ad_unit_name=unknown",
                                      "ad_format=unknown", "currency=USD", "value=0.000000"}));
}

// Joins the Analytics fixture to a parameter, so each spelling gets a fresh engine and manager
// from SetUp.
class DirectNetworkName : public Analytics, public ::testing::WithParamInterface<const char*> {};

// The mediation operation leaves out impressions served by the direct network, whatever the case
// of its name, and sends nothing at all for them.
TEST_P(DirectNetworkName, InAnyCaseSendsNoMediationImpression) {
  services::MediationAdInfo info;
  info.networkName = GetParam();
  manager->FireBaseTrackMaxAdImpression(info);
  EXPECT_TRUE(Events().empty());
}

INSTANTIATE_TEST_SUITE_P(Analytics, DirectNetworkName,
                         ::testing::Values("Google AdMob", "google admob", "GOOGLE ADMOB", "gOOGLE aDmOB"));

TEST_F(Analytics, ANearMissOfTheDirectNetworksNameIsStillSent) {
  // A trailing space, a shortened name and a different last word: the filter compares the whole
  // name without trimming, so all three go out.
  for (const char* name : {"Google AdMob ", "Google", "Google AdManager"}) {
    services::MediationAdInfo info;
    info.networkName = name;
    manager->FireBaseTrackMaxAdImpression(info);
  }
  EXPECT_EQ(Events().size(), 3u);
}

TEST_F(Analytics, ADirectImpressionCountsMicroUnitsAndFillsTheGaps) {
  services::DirectAdValue value;
  // The amount is in millionths of the currency unit: 1,500,000 / 1,000,000 = 1.5. The currency
  // code is left at its default and must arrive as USD.
  value.valueMicros = 1'500'000;
  manager->FireBaseTrackAdmobAdImpression(value, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].name, "ad_impression");
  EXPECT_EQ(Texts(Events()[0].parameters),
            (std::vector<std::string>{"ad_platform=AdMob", "ad_source=unknown", "ad_unit_name=unknown",
                                      "ad_format=unknown", "currency=USD", "value=1.500000"}));
  EXPECT_EQ(std::get<double>(Events()[0].parameters[5].value), 1.5);
}

TEST_F(Analytics, ADirectImpressionNamesItsSourceUnitFormatAndCurrency) {
  services::DirectAdValue value;
  // 250 / 1,000,000 = 0.00025, which the six decimals of Texts still show in full as "0.000250".
  value.valueMicros = 250;
  value.currencyCode = "EUR";
  services::DirectAdapterResponseInfo adapter;
  adapter.adSourceName = "Reservation campaign";
  manager->FireBaseTrackAdmobAdImpression(value, adapter, std::string("ca-app-pub-0000000000000000/0000000002"),
                                          std::string("interstitial"));
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Texts(Events()[0].parameters),
            (std::vector<std::string>{"ad_platform=AdMob", "ad_source=Reservation campaign",
                                      "ad_unit_name=ca-app-pub-0000000000000000/0000000002",
                                      "ad_format=interstitial", "currency=EUR", "value=0.000250"}));
  // An adapter response without a name is no name.
  manager->FireBaseTrackAdmobAdImpression(value, services::DirectAdapterResponseInfo{}, std::nullopt, std::nullopt);
  // Index 1 because the first event stays in the list. An adapter that is present but has no name
  // must end up like no adapter at all.
  EXPECT_EQ(Texts(Events()[1].parameters)[1], "ad_source=unknown");
}

// --- Copies -----------------------------------------------------------------------------------

TEST_F(Analytics, ALaterCopyRemovesItselfAndChecksNothing) {
  // The second manager arrives in a later scene while the first is alive. It must take its whole
  // object with it, leave instance pointing at the first, and start no second check.
  a.Attach(R"({"objects": [{"name": "Copy", "components": [{"type": "FirebaseManager"}]}]})");
  a.Steps(2);
  EXPECT_EQ(a.engine.Find("Copy"), nullptr);
  EXPECT_EQ(FirebaseManager::instance.Get(), manager);
  EXPECT_EQ(a.s.analytics().CallCount("CheckAndFixDependencies"), 1);
}

TEST_F(Analytics, ACompletionForAManagerThatIsGoneIsDropped) {
  // The object goes while its check is pending, and one frame lets the removal take effect. The
  // completion then arrives with no manager to act on it, so collection must not be switched on.
  // manager dangles from here on.
  a.engine.Destroy(&manager->sceneObject());
  a.Steps(1);
  ASSERT_TRUE(a.s.analytics().CompleteDependencyCheck(DependencyStatus::Available));
  a.Steps(2);
  EXPECT_EQ(a.s.analytics().CallCount("SetAnalyticsCollectionEnabled"), 0);
}

// --- A worker thread ------------------------------------------------------------------------

/// An analytics platform whose dependency check completes on a thread of its own, as a real
/// platform's task system may; the game must bring the result to the main loop itself.
class ThreadedAnalytics final : public services::AnalyticsSdk {
 public:
  ~ThreadedAnalytics() override {
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // here unless Join() has already done it.
    if (worker_.joinable()) worker_.join();
  }
  void CheckAndFixDependencies(DependencyCallback done) override {
    // Assigning over a joinable thread also ends the program, so this class supports one check at
    // a time. The short sleep lets CheckAndFixDependencies return and frames start before done
    // runs on the worker.
    worker_ = std::thread([done = std::move(done)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      done({false, {}, DependencyStatus::Available});
    });
  }
  // Call it once, after a check has started: joining a thread that is not joinable throws.
  void Join() { worker_.join(); }
  void SetAnalyticsCollectionEnabled(bool) override { Note("collection"); }
  void BringUpDefaultApp() override { Note("app"); }
  void LogEvent(const std::string& name) override { Note("event " + name); }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>&) override { Note("event " + name); }
  // Returns a copy made under the lock, so the caller can go through it while other notes are
  // still being added.
  std::vector<std::string> Notes() {
    std::lock_guard lock(mutex_);
    return notes_;
  }

 private:
  // Stores the note and the calling thread together under one lock, so every platform call can
  // later be traced to the thread that made it.
  void Note(std::string n) {
    std::lock_guard lock(mutex_);
    notes_.push_back(std::move(n));
    calledOn_.push_back(std::this_thread::get_id());
  }

 public:
  // The test reads this directly, without the mutex, which is sound only after Join() and once the
  // main loop has stopped making calls.
  std::vector<std::thread::id> calledOn_;

 private:
  std::thread worker_;
  std::mutex mutex_;
  std::vector<std::string> notes_;
};

TEST(FirebaseManagerThreadTest, ACompletionOnAWorkerThreadIsStoredAndFinishedOnTheMainLoop) {
  testing_support::TestEngine t(ads_test::RegisterAdsTestTypes);
  // The scripted set, with the analytics platform replaced by the threaded one.
  auto threaded = std::make_unique<ThreadedAnalytics>();
  // Taken before ownership moves into the service set; it stays usable because the engine holds
  // that set until the end of the test.
  ThreadedAnalytics* platform = threaded.get();
  services::ServiceSet::Members m;
  // Created first because each scripted service below is handed this same log.
  m.log = std::make_shared<services::ServiceLog>();
  m.initializer = std::make_unique<services::ScriptedServicesInitializer>(t.engine.poster(), m.log);
  m.remoteConfig = std::make_unique<services::ScriptedRemoteConfigClient>(t.engine.poster(), m.log);
  m.analytics = std::move(threaded);
  m.attribution = std::make_unique<services::ScriptedAttributionReporter>(t.engine.poster(), m.log);
  m.mediation = std::make_unique<services::ScriptedMediationNetwork>(t.engine.poster(), m.log);
  m.direct = std::make_unique<services::ScriptedDirectNetwork>(t.engine.poster(), m.log);
  // Must come before the scene is attached, since the manager asks for its check before the first
  // frame and has to reach the threaded platform.
  t.engine.SetServiceSet(std::make_shared<services::ServiceSet>(std::move(m)));

  engine::StagedScene staged;
  std::string error;
  ASSERT_TRUE(engine::StageSceneText(t.engine, kAnalyticsOnly, "Test.json", staged, error)) << error;
  t.engine.AttachStaged(std::move(staged));
  const std::thread::id mainThread = std::this_thread::get_id();
  // Frames run while the worker completes: the status store races with these reads.
  for (int i = 0; i < 50; ++i) {
    t.engine.Step(testing_support::kFrame);
    FirebaseManager::instance->LogEvent("probe");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Once the worker has been joined, done has returned and the status is stored. The two frames
  // then let the main loop do the bring-up, so "after" is sent in a known state.
  platform->Join();
  t.Steps(2);
  FirebaseManager::instance->LogEvent("after");
  // Once the status has landed, events go out (probes may come before the collection switch).
  std::vector<std::string> notes = platform->Notes();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), "event after");
  // How many probes got out depends on timing, so they are all removed before the exact comparison
  // of the rest.
  std::erase(notes, "event probe");
  EXPECT_EQ(notes, (std::vector<std::string>{"collection", "app", "event after"}));
  // If the completion had done the bring-up itself, "collection" and "app" would carry the
  // worker's id instead of the main thread's.
  for (std::thread::id id : platform->calledOn_) EXPECT_EQ(id, mainThread);
}

}  // namespace
