// Starting the ad services: nothing before the first fetch completes; then the three network
// choices, the direct network's start, the mediation network's consent (the stored answer),
// key and start, and the direct start again, in that order; the mediation-started handler's
// format set-ups by network choice and reachability, registered once however many fetches come;
// the direct network's start-up handler with its log lines and MediationAdapterConsent, which
// releases the direct network's first loads only for its own adapter.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "AdsScene.h"
#include "game/frontend/AdsConsentFirstController.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"

namespace {

using ads_test::AdsEngine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Keeps, in their order, the lines that start with none of the prefixes. rfind(p, 0) can match at
// position 0 only, so a prefix found later in a line doesn't drop it.
std::vector<std::string> Without(const std::vector<std::string>& lines, const std::vector<std::string>& prefixes) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (std::none_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return l.rfind(p, 0) == 0; }))
      out.push_back(l);
  return out;
}

TEST(AdsStartup, NoAdServiceStartsBeforeTheFirstFetchCompletes) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // Many frames pass while the fetch stays pending, so a start driven by a timer or a frame count
  // would show up in the calls.
  a.Steps(600);
  EXPECT_TRUE(a.s.mediation().Calls().empty());
  EXPECT_TRUE(a.s.direct().Calls().empty());
}

TEST(AdsStartup, AFetchCompletionStartsBothNetworksInOrder) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // The scripted fetch is served from the values set so far, so they must be in place before
  // CompleteFetch.
  a.s.remoteConfig().SetValue("AdmobBanner", true);
  a.s.remoteConfig().SetValue("AdmobIntertital", true);
  // Following starts after the boot, so the first recorded line is the fetch completion itself.
  auto timeline = a.Follow();
  // The network choices as the manager holds them when the direct network is asked to start.
  timeline->onLine = [&](const std::string& line) {
    // The handler sits inside the timeline and captures it by reference; a captured shared pointer
    // would keep the timeline alive for ever. It appends to lines directly, which avoids calling
    // itself again. The line argument refers into that same vector, so it must not be read after
    // push_back, which may move the elements.
    if (line == "call direct Initialize") {
      const Ads_Manager& m = a.Manager();
      timeline->lines.push_back(fmt::format("  banner={} appOpen={} inter={}", m.isAdmobBanner, m.isAdmobAppOpen,
                                            m.isAdmobInter));
    }
  };
  a.CompleteFetch();
  // The reads of switches and numbers are left out so that the list pins only the start-up order.
  // The choices must already be set at the first direct start, and consent and key must reach the
  // mediation network before InitializeSdk.
  EXPECT_THAT(Without(timeline->lines, {"call remoteConfig GetBool ", "call remoteConfig GetFloat "}),
              ElementsAre("note remoteConfig fetchCompleted remote success",  //
                          "log Using remote configuration values.",          //
                          "call direct Initialize",                          //
                          "  banner=true appOpen=false inter=true",          //
                          "call mediation SetHasUserConsent false",          //
                          "log Initial Max AppLovin",                        //
                          "call mediation SetSdkKey ***",                    //
                          "call mediation InitializeSdk",                    //
                          "call direct Initialize",                          //
                          "  banner=true appOpen=false inter=true",          //
                          "call remoteConfig GetString someKey defaultValue -> defaultValue",
                          "log Fetched value for 'someKey': defaultValue"));
  // The service log masks the key as ***, so the value actually handed over is checked on the
  // scripted network.
  EXPECT_EQ(a.s.mediation().SdkKey(), a.engine.settings().GetString("ads.mediation.sdkKey"));
}

TEST(AdsStartup, TheSdkKeyAppearsInNoLogLine) {
  AdsEngine a;
  // Attached before the boot, so the lines of the whole start-up are searched and not just those
  // after the fetch.
  auto timeline = a.Follow();
  a.BootAndRequestFetch();
  a.CompleteFetch();
  a.s.mediation().FireStarted();
  a.s.direct().CompleteInitialize();
  a.Steps(2);
  const std::string key = a.Manager().MaxSdkKey;
  // Stops the test if the key is empty: an empty string is contained in every line, so the loops
  // below would fail without saying anything about the key.
  ASSERT_EQ(key.size(), 86u);
  for (const auto& line : timeline->lines) EXPECT_THAT(line, Not(HasSubstr(key)));
  // The service log's own lines are searched too, because the timeline cuts off their stamp and
  // holds only what was written after Follow.
  for (const auto& line : a.s.logLines().Lines()) EXPECT_THAT(line, Not(HasSubstr(key)));
}

// --- Consent --------------------------------------------------------------------------------

struct ConsentCase {
  const char* name;
  int stored;  // -1: never answered
  bool told;
};

// Covers the stored answer only; the answer given while the game runs is tested separately below.
class StoredConsent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(StoredConsent, IsWhatTheMediationNetworkIsTold) {
  AdsEngine a;
  // A negative value leaves the preference unwritten, which keeps "never answered" apart from a
  // stored 0. It is written before the boot, so the start-up finds it.
  if (GetParam().stored >= 0) a.engine.prefs().SetInt("ConsentAd", GetParam().stored);
  a.BootAndRequestFetch();
  a.CompleteFetch();
  EXPECT_EQ(a.s.mediation().Consent(), GetParam().told);
}

// Only a stored 1 counts as yes. A missing answer, 0 and even 2 are all passed on as no.
const ConsentCase kConsent[] = {
    {"NeverAnswered", -1, false}, {"AnsweredYes", 1, true}, {"StoredZero", 0, false}, {"OtherValue", 2, false}};

INSTANTIATE_TEST_SUITE_P(AdsStartup, StoredConsent, ::testing::ValuesIn(kConsent),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsStartup, TheConsentScreensOkTellsTheMediationNetworkYes) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.CompleteFetch();
  // The network must have been told no first, otherwise the later yes could not be credited to the
  // button.
  ASSERT_EQ(a.s.mediation().Consent(), false);
  // The consent screen is attached to the running game after the start-up, and gets one frame for
  // its Start before the button is pressed.
  a.Attach(R"({"objects": [{"name": "Consent", "components": [{"type": "AdsConsentFirstController"}]}]})");
  a.Steps(1);
  a.engine.Find("Consent")->GetComponent<AdsConsentFirstController>()->Okbutton();
  EXPECT_EQ(a.s.mediation().Consent(), true);
  // The button's call is the last one the network received, so pressing it does not start the
  // network again.
  EXPECT_EQ(a.s.mediation().Calls().back(), "SetHasUserConsent true");
}

// --- The mediation-started handler -----------------------------------------------------------

struct StartedCase {
  const char* name;
  engine::NetworkReachability reach;
  bool admobBanner;
  bool doubleBanner;
  bool admobAppOpen;
  // The expected set-ups in the order they are asked for; the comparison below is exact, so the
  // order counts.
  std::vector<std::string> setUps;
};

class MediationStarted : public ::testing::TestWithParam<StartedCase> {};

TEST_P(MediationStarted, SetsUpTheMediationFormatsByNetworkChoice) {
  const StartedCase& c = GetParam();
  AdsEngine a;
  a.engine.device().OverrideReachability(c.reach);
  a.BootAndRequestFetch();
  // The banner and app open choices arrive with the fetch, while the double banner flag is set
  // straight on the manager. All three must be in place before the completion.
  a.s.remoteConfig().SetValue("AdmobBanner", c.admobBanner);
  a.s.remoteConfig().SetValue("AdmobAppOpen", c.admobAppOpen);
  a.Manager().isDoubleBannerBanner = c.doubleBanner;
  a.CompleteFetch();
  // A fetch completion starts the network but sets up no format; that waits for the network's own
  // started notification.
  EXPECT_TRUE(a.Manager().asked.empty());
  a.s.mediation().FireStarted();
  a.Steps(1);
  // Expected for every row, so the handler logs its line even offline, where it then sets nothing
  // up.
  EXPECT_EQ(a.log->Count("InitSuccess"), 1);
  EXPECT_EQ(a.Manager().asked, c.setUps);
}

using R = engine::NetworkReachability;
// Must stay above kStarted, which copies it while the file's constants are being initialised in
// order of definition.
const std::vector<std::string> kAll = {"InitializeSmallBanner", "InitializeAppOppen", "InitializeMediumBanner",
                                       "InitializeInterstitialAds", "InitializeRewardedAds"};
// The second banner slot depends on the first: with double banner on, direct banners drop both
// slots, while mediation banners put slot 2 right after slot 1. The medium banner, interstitial
// and rewarded formats stay in each online row, whatever the direct choices are.
const StartedCase kStarted[] = {
    {"OfflineSetsUpNothing", R::NotReachable, false, true, false, {}},
    {"MediationForEverything", R::ReachableViaLocalAreaNetwork, false, false, false, kAll},
    {"CarrierDataCountsAsReachable", R::ReachableViaCarrierDataNetwork, false, false, false, kAll},
    {"SecondBannerSlotRightAfterTheFirst",
     R::ReachableViaLocalAreaNetwork,
     false,
     true,
     false,
     {"InitializeSmallBanner", "InitializeSmallBanner2", "InitializeAppOppen", "InitializeMediumBanner",
      "InitializeInterstitialAds", "InitializeRewardedAds"}},
    {"DirectBannersLeaveBothSlotsOut",
     R::ReachableViaLocalAreaNetwork,
     true,
     true,
     false,
     {"InitializeAppOppen", "InitializeMediumBanner", "InitializeInterstitialAds", "InitializeRewardedAds"}},
    {"DirectAppOpenLeavesTheMediationAppOpenOut",
     R::ReachableViaLocalAreaNetwork,
     false,
     false,
     true,
     {"InitializeSmallBanner", "InitializeMediumBanner", "InitializeInterstitialAds", "InitializeRewardedAds"}},
    {"DirectForBothStillSetsUpTheRest",
     R::ReachableViaLocalAreaNetwork,
     true,
     false,
     true,
     {"InitializeMediumBanner", "InitializeInterstitialAds", "InitializeRewardedAds"}},
};

INSTANTIATE_TEST_SUITE_P(AdsStartup, MediationStarted, ::testing::ValuesIn(kStarted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsStartup, TwoFetchCompletionsRegisterTheStartedHandlerOnce) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.CompleteFetch();
  // The origin makes no difference: a completion served from the cache runs the start-up again
  // just as a remote one does.
  a.CompleteFetch(services::ConfigOrigin::Cached);
  // The start-up itself ran twice ...
  EXPECT_EQ(a.s.mediation().CallCount("InitializeSdk"), 2);
  EXPECT_EQ(a.s.mediation().CallCount("SetHasUserConsent"), 2);
  EXPECT_EQ(a.log->Count("Initial Max AppLovin"), 2);
  // Each start-up asks the direct network twice, before and after the mediation network, so two
  // completions make 2 * 2 = 4.
  EXPECT_EQ(a.s.direct().CallCount("Initialize"), 4);
  // ... but one started notification sets the formats up once.
  EXPECT_EQ(a.s.mediation().started.Count(), 1u);
  a.s.mediation().FireStarted();
  a.Steps(1);
  EXPECT_EQ(a.log->Count("InitSuccess"), 1);
  // Had the handler been registered twice, the five set-ups would appear twice and the list would
  // hold ten entries.
  EXPECT_EQ(a.Manager().asked, kAll);
}

// --- The direct network's start-up handler ---------------------------------------------------

services::DirectInitializationStatus Adapters(
    std::initializer_list<std::tuple<const char*, services::DirectAdapterState, const char*>> list) {
  // Builds a start-up result in the given order, which matters because the handler's log lines are
  // compared in that order. The last field of each status is 0 throughout, as no test here looks
  // at it.
  services::DirectInitializationStatus s;
  for (const auto& [name, state, description] : list) s.adapters.push_back({name, {state, description, 0}});
  return s;
}

TEST(AdsStartup, TheDirectStartUpHandlerLogsEachAdapterAndConsentsOnlyForItsOwn) {
  using S = services::DirectAdapterState;
  AdsEngine a;
  a.BootAndRequestFetch();
  a.CompleteFetch();
  // Drops the lines of the boot and the fetch, so that the exact comparison below sees only what
  // the completion logs.
  a.log->Clear();
  // Each row tests one path: not ready puts the description in its line, ready uses the name, and
  // a state of 7 gets no line. The lower-case name is logged like any ready adapter; the single
  // consent line comes after the network's own, exactly spelled adapter.
  a.s.direct().CompleteInitialize(Adapters({{"com.other.Mediated", S::NotReady, "Timeout"},
                                            {"com.other.Ready", S::Ready, "Fine"},
                                            {"com.other.Odd", static_cast<S>(7), "?"},
                                            {"services.direct.mobileads", S::Ready, "lower case"},
                                            {"services.direct.MobileAds", S::Ready, "Ready"}}));
  a.Steps(1);
  std::vector<std::string> lines;
  for (const auto& e : a.log->Entries()) lines.push_back(e.message);
  EXPECT_THAT(lines, ElementsAre("GG >> Admob:Initialized",                                 //
                                 "GG >> Adapter: Timeout not ready.Name=com.other.Mediated",  //
                                 "GG >> Adapter: com.other.Ready is initialized.",            //
                                 "GG >> Adapter: services.direct.mobileads is initialized.",  //
                                 "GG >> Adapter: services.direct.MobileAds is initialized.",  //
                                 "GG >> Admob consent is send",                               //
                                 "......Load calls"));
  EXPECT_TRUE(a.Manager().isAdmobInitialized);
  EXPECT_TRUE(a.Manager().isAdmobBannerInitialized);
}

TEST(AdsStartup, WithoutItsOwnAdapterTheDirectNetworkStaysClosed) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // All three direct choices are on, so the empty list of loads below can only be due to the
  // missing adapter.
  a.s.remoteConfig().SetValue("AdmobBanner", true);
  a.s.remoteConfig().SetValue("AdmobAppOpen", true);
  a.s.remoteConfig().SetValue("AdmobIntertital", true);
  a.CompleteFetch();
  a.s.direct().CompleteInitialize(Adapters({{"com.other.Ready", services::DirectAdapterState::Ready, "Fine"}}));
  a.Steps(1);
  EXPECT_FALSE(a.Manager().isAdmobInitialized);
  EXPECT_FALSE(a.Manager().isAdmobBannerInitialized);
  EXPECT_TRUE(a.Manager().asked.empty());
  EXPECT_FALSE(a.log->Contains("GG >> Admob consent is send"));
}

struct LoadsCase {
  const char* name;
  // The first three are the network choices. The last two are the switches of app open slots 2 and
  // 3, which count only when appOpen is on.
  bool banner, appOpen, inter, appOpen2, appOpen3;
  std::vector<std::string> loads;
};

class FirstDirectLoads : public ::testing::TestWithParam<LoadsCase> {};

TEST_P(FirstDirectLoads, FollowTheNetworkChoicesAndTheSlotSwitches) {
  const LoadsCase& c = GetParam();
  AdsEngine a;
  a.BootAndRequestFetch();
  a.s.remoteConfig().SetValue("AdmobBanner", c.banner);
  a.s.remoteConfig().SetValue("AdmobAppOpen", c.appOpen);
  a.s.remoteConfig().SetValue("AdmobIntertital", c.inter);
  a.s.remoteConfig().SetValue("AppOpenAd2", c.appOpen2);
  a.s.remoteConfig().SetValue("AppOpenAd3", c.appOpen3);
  a.CompleteFetch();
  // Completes just one of the two pending starts, so each expected load appears once.
  a.s.direct().CompleteInitialize();
  a.Steps(1);
  EXPECT_EQ(a.Manager().asked, c.loads);
}

// NothingChosen has both slot switches on and still loads nothing, because they depend on the app
// open choice. Slot 3 does not depend on slot 2: with 2 off and 3 on, slots 1 and 3 load.
const LoadsCase kLoads[] = {
    {"NothingChosen", false, false, false, true, true, {}},
    {"Everything",
     true,
     true,
     true,
     true,
     true,
     {"LoadAdmobSmallBanner", "LoadAdmobAppOpenAd", "LoadAdmobAppOpenAd2", "LoadAdmobAppOpenAd3",
      "LoadAdmobInterstitial"}},
    {"AppOpenSlotOneOnly", false, true, false, false, false, {"LoadAdmobAppOpenAd"}},
    {"AppOpenSlotThreeWithoutTwo", false, true, false, false, true, {"LoadAdmobAppOpenAd", "LoadAdmobAppOpenAd3"}},
    {"SlotSwitchesWithoutDirectAppOpen", false, false, true, true, true, {"LoadAdmobInterstitial"}},
    {"BannerAndInterstitial", true, false, true, false, false, {"LoadAdmobSmallBanner", "LoadAdmobInterstitial"}},
};

INSTANTIATE_TEST_SUITE_P(AdsStartup, FirstDirectLoads, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsStartup, EachDirectCompletionReleasesTheLoadsAgain) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.s.remoteConfig().SetValue("AdmobIntertital", true);
  a.CompleteFetch();
  // One fetch completion leaves two starts pending, one from each side of the mediation start.
  // Without both, the second completion below would have nothing to answer.
  ASSERT_EQ(a.s.direct().PendingInitializations(), 2u);
  a.s.direct().CompleteInitialize();
  a.s.direct().CompleteInitialize();
  a.Steps(1);
  // Nothing remembers that the loads were already released, so the interstitial is asked for once
  // per completion.
  EXPECT_EQ(a.Manager().asked, (std::vector<std::string>{"LoadAdmobInterstitial", "LoadAdmobInterstitial"}));
  EXPECT_EQ(a.log->Count("GG >> Admob:Initialized"), 2);
}

TEST(AdsStartup, ACompletionForAManagerThatIsGoneIsDropped) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.CompleteFetch();
  // The object is destroyed after the fetch has started both networks, so their answers are still
  // outstanding. Manager() must not be called after the next frame, since it dereferences the
  // shared instance.
  a.engine.Destroy(&a.Manager().sceneObject());
  a.Steps(1);
  a.s.direct().CompleteInitialize();
  a.s.mediation().FireStarted();
  // Gives handlers that run on the next frame their chance, so the missing log lines mean the
  // answers were dropped and not merely late.
  a.Steps(1);
  EXPECT_FALSE(a.log->Contains("GG >> Admob:Initialized"));
  EXPECT_FALSE(a.log->Contains("InitSuccess"));
}

}  // namespace
