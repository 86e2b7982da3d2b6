// The services as the game reaches them: the quiet set by default, the scripted stand-ins'
// call records and notifications (delivered in the next frame, never inside the call), the
// service log with the game time and the SDK key masked, and handlers of destroyed owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/ServiceError.h"
#include "platform/services/ServiceSet.h"
#include "platform/services/scripted/ScriptedServices.h"
#include "support/TestEngine.h"

using services::DirectAdFormat;
using services::MediationAdFormat;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// A long run of one letter does not turn up in log text by accident, so finding it in a line means
// that the key got through.
const std::string kKey(86, 'k');

TEST(ServicesTest, WithoutAnInstalledSetTheQuietSetAnswersAndLogsNothing) {
  TestEngine t;
  EXPECT_EQ(t.engine.serviceSet(), nullptr);
  auto& s = services::ServicesOf(t.engine);
  // ServicesOf fills an empty slot, so a game without any set-up still gets services it can call.
  // The slot was checked for null just before, since the call itself changes it.
  EXPECT_EQ(t.engine.serviceSet(), &s) << "installed on first use";
  s.mediation().SetSdkKey(kKey);
  s.mediation().InitializeSdk();
  EXPECT_FALSE(s.mediation().IsInterstitialReady("unit"));
  EXPECT_EQ(s.remoteConfig().GetString("someKey", "defaultValue"), "defaultValue");
  // The quiet set returns a real view and not null, so the game can load and hide banners without
  // asking which set is installed.
  auto view = s.direct().CreateBannerView("unit", services::DirectAdSize::Banner(), services::DirectAdPosition::Top);
  ASSERT_NE(view, nullptr);
  view->LoadAd({});
  t.Steps(3);
  EXPECT_FALSE(s.log().HasSinks());
  EXPECT_TRUE(t.log->Entries().empty());
}

// The test holds both ends: s is the network's side, which answers and fires, and game is the
// interface that the game calls. s has to be declared first, because its construction installs the
// set that ServicesOf then finds.
struct Scripted : ::testing::Test {
  TestEngine t;
  services::ScriptedServices s{t.engine};
  services::ServiceSet& game = services::ServicesOf(t.engine);
};

TEST_F(Scripted, CallsAreRecordedInOrderWithTheirArguments) {
  auto& m = game.mediation();
  m.SetHasUserConsent(true);
  m.CreateBanner("b1", services::MediationScreenPosition::TopCenter);
  m.SetBannerExtraParameter("b1", "adaptive_banner", "false");
  m.SetBannerWidth("b1", 300.f);
  // A setting made from the test's side, so it leaves no entry in the call record compared below.
  // Queries by the game are recorded along with their answer.
  s.mediation().SetReady(MediationAdFormat::Interstitial, "i1", true);
  EXPECT_TRUE(m.IsInterstitialReady("i1"));
  m.ShowInterstitial("i1");
  EXPECT_FALSE(m.IsInterstitialReady("i1")) << "an ad stops being ready the moment it is shown";
  EXPECT_EQ(s.mediation().Calls(),
            (std::vector<std::string>{"SetHasUserConsent true", "CreateBanner b1 TopCenter",
                                      "SetBannerExtraParameter b1 adaptive_banner=false", "SetBannerWidth b1 300",
                                      "IsInterstitialReady i1 -> true", "ShowInterstitial i1",
                                      "IsInterstitialReady i1 -> false"}));
}

TEST_F(Scripted, ANotificationReachesTheGameInTheNextFrameNotInsideTheFire) {
  std::vector<std::string> got;
  game.mediation().interstitial.loadFailed.Subscribe([&](const std::string& unit, const services::MediationErrorInfo& e) {
    got.push_back(unit + " " + services::MediationErrorCodeName(e.code));
  });
  // The fire just posts the notification. The list is still empty right after it and is filled by
  // the step, so a handler does not run in the middle of the code that fired.
  s.mediation().FireLoadFailed(MediationAdFormat::Interstitial, "i1", {services::MediationErrorCode::NoFill, {}, 0, {}});
  EXPECT_TRUE(got.empty());
  t.engine.Step(kFrame);
  EXPECT_EQ(got, (std::vector<std::string>{"i1 NoFill"}));
}

TEST_F(Scripted, TheServiceLogHasTheGameTimeAndNeverTheSdkKey) {
  t.Steps(2);
  game.mediation().SetSdkKey(kKey);
  game.mediation().InitializeSdk();
  s.mediation().FireStarted();
  t.engine.Step(kFrame);
  EXPECT_TRUE(game.mediation().IsInitialized());
  const auto lines = s.logLines().Lines();
  ASSERT_EQ(lines.size(), 3u);
  // Two frames of 1/60 s give the 0.033 s in the stamp. The notification is stamped when it is
  // delivered, at the start of frame 3, when the frame count has moved on but the time has not.
  // After that step the time is 3/60, or 0.050 s.
  EXPECT_EQ(lines[0], "[f2 0.033s] call mediation SetSdkKey ***");
  EXPECT_EQ(lines[1], "[f2 0.033s] call mediation InitializeSdk");
  EXPECT_EQ(lines[2], "[f3 0.033s] note mediation started");
  for (const auto& l : lines) EXPECT_EQ(l.find(kKey), std::string::npos) << l;
  for (const auto& c : s.mediation().Calls()) EXPECT_EQ(c.find(kKey), std::string::npos) << c;
  EXPECT_EQ(s.mediation().SdkKey(), kKey);
  // Setting the key also made it a secret of the log itself, so a line from an unrelated source is
  // masked as well. The scripted side keeps the real value, which lets a test check what the game
  // passed.
  s.log().Call("test", "echo " + kKey);
  EXPECT_EQ(s.logLines().Lines().back(), "[f3 0.050s] call test echo ***") << "masked wherever it appears";
}

TEST_F(Scripted, ErrorCodesHaveTheirSymbolicNamesOrTheirNumber) {
  EXPECT_EQ(services::MediationErrorCodeName(services::MediationErrorCode::NoFill), "NoFill");
  EXPECT_EQ(services::MediationErrorCodeName(services::MediationErrorCode::NetworkTimeout), "NetworkTimeout");
  // A number without a known name comes out as its digits, so a code that a network adds later can
  // still be read in the log.
  EXPECT_EQ(services::MediationErrorCodeName(static_cast<services::MediationErrorCode>(-7777)), "-7777");
}

TEST_F(Scripted, DirectStartUpLoadShowAndDestroy) {
  auto& d = game.direct();
  std::vector<std::string> got;
  d.Initialize([&](const services::DirectInitializationStatus& st) {
    for (const auto& [name, a] : st.adapters)
      got.push_back(name + (a.initializationState == services::DirectAdapterState::Ready ? " ready" : " not ready"));
  });
  std::shared_ptr<services::DirectInterstitialAd> held;
  // Both requests stay pending until the test completes them, and their callbacks then wait for
  // the next frame. That is why held is filled after the step and not by CompleteLoad.
  d.LoadInterstitial("i1", {}, [&](std::shared_ptr<services::DirectFullScreenAd> ad,
                                   const std::optional<services::DirectLoadAdError>& error) {
    held = ad;
    got.push_back(error ? "error " + error->message : "loaded");
    if (ad) ad->fullScreenContentClosed.Subscribe([&] { got.push_back("closed"); });
  });
  ASSERT_TRUE(s.direct().CompleteInitialize());
  auto ad = s.direct().CompleteLoad(DirectAdFormat::Interstitial);
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(s.direct().PendingLoads(DirectAdFormat::Interstitial), 0u);
  t.engine.Step(kFrame);
  // The game receives the same object that CompleteLoad returned, so the test can fire events on
  // ad and see them arrive at the handlers set through held.
  ASSERT_EQ(held, ad);
  EXPECT_TRUE(held->CanShowAd());
  // An ad can be shown once: CanShowAd turns false with the call to Show, before any close is
  // reported.
  held->Show();
  EXPECT_FALSE(held->CanShowAd());
  ad->FireClosed();
  t.engine.Step(kFrame);
  held->Destroy();
  ad->FireClosed();  // a destroyed ad fires nothing
  t.engine.Step(kFrame);
  // One "closed" although FireClosed was called twice. The call record below lists what the game
  // did and leaves out the completions and fires made by the test.
  EXPECT_EQ(got, (std::vector<std::string>{"services.direct.MobileAds ready", "loaded", "closed"}));
  EXPECT_EQ(s.direct().Calls(),
            (std::vector<std::string>{"Initialize", "LoadInterstitial i1", "interstitial#1 CanShowAd -> true",
                                      "interstitial#1 Show", "interstitial#1 CanShowAd -> false",
                                      "interstitial#1 Destroy"}));
}

TEST_F(Scripted, DirectLoadFailuresAndEmptyAnswersReachTheCompletion) {
  std::vector<std::string> got;
  auto record = [&](std::shared_ptr<services::DirectFullScreenAd> ad,
                    const std::optional<services::DirectLoadAdError>& error) {
    got.push_back(std::string(ad ? "ad" : "no ad") + (error ? " error " + error->message : ""));
  };
  game.direct().LoadAppOpen("a1", {}, record);
  game.direct().LoadAppOpen("a2", {}, record);
  services::DirectLoadAdError error;
  error.message = "No fill.";
  // Naming the unit picks the second request while the first still waits. The answer without a
  // unit then takes a1, so the results come in the order of the answers and not of the requests.
  EXPECT_TRUE(s.direct().FailLoad(DirectAdFormat::AppOpen, error, "a2"));
  // An answer with neither an ad nor an error. Callers must check the pointer itself, since a
  // missing error does not mean that there is an ad.
  EXPECT_TRUE(s.direct().CompleteLoadWithNothing(DirectAdFormat::AppOpen));
  EXPECT_FALSE(s.direct().CompleteLoadWithNothing(DirectAdFormat::AppOpen)) << "nothing left pending";
  t.engine.Step(kFrame);
  EXPECT_EQ(got, (std::vector<std::string>{"no ad error No fill.", "no ad"}));
}

TEST_F(Scripted, BannerViewsRecordTheirCallsAndFireTheirEvents) {
  auto view = game.direct().CreateBannerView("b", services::DirectAdSize::Banner(), services::DirectAdPosition::Top);
  int paid = 0;
  view->paid.Subscribe([&](const services::DirectAdValue& v) { paid += static_cast<int>(v.valueMicros); });
  view->LoadAd({});
  view->Hide();
  view->SetPosition(services::DirectAdPosition::TopRight);
  // The same banner seen from the network's side, which can report its state and fire its events.
  auto scripted = s.direct().LastBannerView();
  EXPECT_FALSE(scripted->Visible());
  EXPECT_EQ(scripted->Position(), services::DirectAdPosition::TopRight);
  scripted->FirePaid({250, "USD", services::DirectAdValuePrecision::Precise});
  t.engine.Step(kFrame);
  EXPECT_EQ(paid, 250);
  EXPECT_EQ(s.direct().Calls(), (std::vector<std::string>{"CreateBannerView b 320x50 Top -> banner#1", "banner#1 LoadAd",
                                                          "banner#1 Hide", "banner#1 SetPosition TopRight"}));
  // The payment is an event and not a call by the game, so it appears in the service log as a note
  // and is absent from the call record above.
  EXPECT_TRUE(s.logLines().Contains("note direct banner#1 paid 250 USD"));
}

TEST_F(Scripted, TheInitializerCompletesAWaitingTask) {
  struct Starter : engine::Component {
    std::string result;
    // The coroutine keeps init as a reference across its suspension, so the initializer must
    // outlive the task. Here it belongs to the fixture's service set.
    engine::FrameTask Run(services::ServicesInitializer& init) {
      auto r = co_await init.Initialize();
      result = r.ok ? "ok" : "failed: " + r.message;
    }
  };
  auto* c = t.engine.CreateObject("S").AddComponent<Starter>();
  c->StartTask(c->Run(game.initializer()));
  t.engine.Step(kFrame);
  // The task has run up to the co_await and is waiting there, so the result is still empty. A
  // failure comes back as a value with ok set to false, not as an exception.
  EXPECT_EQ(c->result, "");
  s.initializer().Fail("no services layer");
  t.engine.Step(kFrame);
  EXPECT_EQ(c->result, "failed: no services layer");
}

TEST_F(Scripted, RemoteConfigServesWhatTheTestSetByTypeAndCanRefuseAFetch) {
  auto& rc = s.remoteConfig();
  rc.SetValue("AdInter", true);
  rc.SetValue("inGameAD", 45.0);
  rc.SetValue("IsExitAds", 1.0);  // a number is not a boolean
  EXPECT_TRUE(game.remoteConfig().GetBool("AdInter", false));
  EXPECT_FLOAT_EQ(game.remoteConfig().GetFloat("inGameAD", 0.f), 45.f);
  // The default is false and a conversion of 1.0 would give true, so this result shows that a
  // value of the wrong type is passed over and the default returned.
  EXPECT_FALSE(game.remoteConfig().GetBool("IsExitAds", false));
  // The refusal holds for one fetch: the first call raises inside the call itself, and the next
  // goes through.
  rc.FailNextFetch("offline");
  EXPECT_THROW(game.remoteConfig().FetchConfigs({}, {}), services::ServiceError);
  EXPECT_NO_THROW(game.remoteConfig().FetchConfigs({}, {}));
  // Starts with a value other than the one fired, so the last check fails if the notification does
  // not arrive.
  services::ConfigOrigin origin = services::ConfigOrigin::Default;
  game.remoteConfig().fetchCompleted.Subscribe([&](const services::ConfigResponse& r) { origin = r.requestOrigin; });
  rc.FireFetchCompleted(services::ConfigOrigin::Cached);
  t.engine.Step(kFrame);
  EXPECT_EQ(origin, services::ConfigOrigin::Cached);
}

TEST_F(Scripted, AnalyticsKeepsEventsWithParametersInOrderAndCanRefuseOne) {
  std::vector<services::AnalyticsParameter> params{{"ad_platform", std::string("AppLovin")}, {"value", 0.0125}};
  game.analytics().LogEvent("ad_impression", params);
  // The next event raises and is not kept, which leaves one event in the list. The game has to be
  // ready for LogEvent to throw.
  s.analytics().FailNextEvent("refused");
  EXPECT_THROW(game.analytics().LogEvent("x"), services::ServiceError);
  ASSERT_EQ(s.analytics().Events().size(), 1u);
  EXPECT_EQ(s.analytics().Calls().front(), "LogEvent ad_impression ad_platform=AppLovin value=0.0125");
  services::DependencyCheckResult got;
  game.analytics().CheckAndFixDependencies([&](const services::DependencyCheckResult& r) { got = r; });
  s.analytics().CompleteDependencyCheck(services::DependencyStatus::Available);
  t.engine.Step(kFrame);
  EXPECT_FALSE(got.failed);
  EXPECT_EQ(got.status, services::DependencyStatus::Available);
}

TEST_F(Scripted, AHandlerOfADestroyedComponentIsSkipped) {
  auto& obj = t.engine.CreateObject("Owner");
  auto* owner = obj.AddComponent<engine::Component>();
  int calls = 0;
  game.mediation().interstitial.hidden.Subscribe([&](const std::string&, const services::MediationAdInfo&) { ++calls; },
                                                  owner->Token());
  t.engine.Destroy(&obj);
  // This step lets the destruction go through before the network fires; the next one delivers the
  // notification, which finds its owner gone.
  t.engine.Step(kFrame);
  s.mediation().FireHidden(MediationAdFormat::Interstitial, "i1");
  t.engine.Step(kFrame);
  EXPECT_EQ(calls, 0);
}

TEST_F(Scripted, NotificationsOfAReplacedServiceSetAreDropped) {
  int calls = 0;
  game.mediation().started.Subscribe([&](const services::MediationSdkConfiguration&) { ++calls; });
  s.mediation().FireStarted();
  // The notification is already waiting when the set is replaced, so it has to be dropped at
  // delivery. The reference game belongs to the replaced set and is not used after this point.
  t.engine.SetServiceSet(services::MakeQuietServiceSet(t.engine));  // the scripted set is gone
  t.engine.Step(kFrame);
  EXPECT_EQ(calls, 0);
}

}  // namespace
