// The ad manager's own life: the creation step (never-sleep, single instance, the device-memory
// gate with its two lines, the direct banner's size and place, the account values from the
// build settings), the first frame, the disable step (also a copy's), the shared fields reset
// with each new run, a missing remote-configuration link, and the scene checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsScene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"

namespace {

using ads_test::AdsEngine;
using testing::HasSubstr;

// The gate test counts one of these lines and derives the other from it, so both wordings have to
// match what the manager logs exactly.
constexpr const char* kGreater = "GG >> System Memory is greater than 1024, Showing Ads";
constexpr const char* kAtMost = "GG >> System Memory is less than or equal to 1024, Not Showing Ads";

// --- The memory gate ----------------------------------------------------------------------

struct MemoryCase {
  // Becomes the suffix of the generated test name, so it must be unique in the table and made of
  // letters and digits only.
  const char* name;
  int megabytes;
  AdType status;
  const char* line;
};

// Each row gets its own engine inside the test body, so one row's memory override can't reach the
// next.
class MemoryGate : public ::testing::TestWithParam<MemoryCase> {};

// Attach runs creation without a frame, so the shared result and the log line are both expected
// before any Start has run.
TEST_P(MemoryGate, DecidesWhetherTheDirectNetworkMayRun) {
  AdsEngine a;
  // The engine helper starts at 4096 MB. The override has to come before Attach, because the gate
  // reads the size during creation.
  a.engine.device().OverrideSystemMemoryMB(GetParam().megabytes);
  a.Attach(ads_test::kBootText);
  EXPECT_EQ(Ads_Manager::adsStatus, GetParam().status);
  EXPECT_EQ(a.log->Count(GetParam().line), 1);
  // Wrapping one side in std::string makes this a comparison of text rather than of pointers. It
  // then picks the line that must be absent: for Just1025 the expected line is kGreater, so
  // kAtMost is counted and must be 0.
  EXPECT_EQ(a.log->Count(GetParam().line == std::string(kGreater) ? kAtMost : kGreater), 0);
}

// The rows sit on both sides of the limit: 1024 still means NoAds and 1025 is the first size that
// means Ads. A size of 0 falls on the NoAds side like any other small number.
const MemoryCase kMemory[] = {
    {"Exactly1024", 1024, AdType::NoAds, kAtMost},
    {"Just1025", 1025, AdType::Ads, kGreater},
    {"Small512", 512, AdType::NoAds, kAtMost},
    {"Unreadable0", 0, AdType::NoAds, kAtMost},
    {"Large8192", 8192, AdType::Ads, kGreater},
};

INSTANTIATE_TEST_SUITE_P(AdsManager, MemoryGate, ::testing::ValuesIn(kMemory),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Creation -------------------------------------------------------------------------------

TEST(AdsManager, CreationKeepsTheScreenOnAndTheManagerAcrossSceneLoads) {
  AdsEngine a;
  a.Attach(ads_test::kBootText);
  EXPECT_EQ(a.engine.device().SleepTimeout(), engine::Device::kNeverSleep);
  // An ASSERT, because the next lines dereference the instance and would crash instead of failing
  // if creation had not set it.
  ASSERT_TRUE(Ads_Manager::instance);
  EXPECT_EQ(Ads_Manager::instance->sceneObject().Name(), "Ads");
  EXPECT_TRUE(Ads_Manager::instance->sceneObject().SurvivesSceneLoad());
}

TEST(AdsManager, TheAccountValuesComeFromTheBuildSettings) {
  AdsEngine a;
  // Both settings are changed before Attach, since the manager is expected to hold them as soon as
  // creation is over.
  a.engine.settings().SetString("ads.mediation.interstitialId", "00000000000000ff");
  a.engine.settings().SetString("ads.direct.interstitialId", "ca-app-pub-0000000000000000/0000000077");
  a.Attach(ads_test::kBootText);
  const Ads_Manager& m = a.Manager();
  EXPECT_EQ(m.LovinInterstitial, "00000000000000ff");
  EXPECT_EQ(m.ADMOB_ID.ADMOB_INTERTITIAL_AD_ID, "ca-app-pub-0000000000000000/0000000077");
  // Compared with the setting itself, so the key's text isn't repeated here. The length check
  // below keeps two empty strings from passing as equal.
  EXPECT_EQ(m.MaxSdkKey, a.engine.settings().GetString("ads.mediation.sdkKey"));
  EXPECT_EQ(m.MaxSdkKey.size(), 86u);
  EXPECT_FALSE(a.log->ContainsSubstring("settings:"));  // the shipped placeholders pass
}

TEST(AdsManager, ABadAccountSettingIsAnErrorNamingTheSettingNotTheValue) {
  AdsEngine a;
  // Wrong in two ways for the expected form: it has 16 characters instead of 86, and it contains
  // hyphens.
  a.engine.settings().SetString("ads.mediation.sdkKey", "not-a-key-at-all");
  a.Attach(ads_test::kBootText);
  EXPECT_TRUE(a.log->ContainsSubstring("ads.mediation.sdkKey: not of the form 86 letters, digits and underscores"));
  // The error may name the setting but must not quote the rejected value, which could be a
  // mistyped real key.
  EXPECT_FALSE(a.log->ContainsSubstring("not-a-key-at-all"));
  // A rejected setting leaves the field empty; the bad text is not kept for later use.
  EXPECT_TRUE(a.Manager().MaxSdkKey.empty());
}

struct SizeCase {
  const char* name;
  // Raw JSON pasted into the scene text. Names therefore carry their own quotes, while a number is
  // written bare.
  const char* sceneSize;
  services::DirectAdSize size;
};

class DirectBannerSize : public ::testing::TestWithParam<SizeCase> {};

// The object is a plain Ads_Manager, so the test reads it through the shared instance.
// AdsEngine::Manager() casts to RecordingAdsManager and would find null here.
TEST_P(DirectBannerSize, IsChosenOnceAtCreation) {
  AdsEngine a;
  // The literal stops after the colon, and the tail closes component, list, object, list and root.
  // The SmartByNumber row thus ends in "_AdmobBannerSize": 1}]}]}.
  a.Attach(std::string(R"({"objects": [{"name": "Ads", "components": [{"type": "Ads_Manager", "_AdmobBannerSize": )") +
           GetParam().sceneSize + "}]}]}");
  ASSERT_TRUE(Ads_Manager::instance->bannerSize);
  EXPECT_EQ(*Ads_Manager::instance->bannerSize, GetParam().size);
}

// A scene may give the size by name or by number; the second row shows that 1 stands for the smart
// banner. The adaptive row spells out its expected fields, full width included.
const SizeCase kSizes[] = {
    {"Small", R"("Small")", services::DirectAdSize::Banner()},
    {"SmartByNumber", "1", services::DirectAdSize::SmartBanner()},
    {"LeaderBoard", R"("LeaderBoard")", services::DirectAdSize::Leaderboard()},
    {"AdaptiveForTheFullWidth", R"("Adaptive")",
     {services::DirectAdSizeKind::AnchoredAdaptive, services::DirectAdSize::kFullWidth, 50}},
};

INSTANTIATE_TEST_SUITE_P(AdsManager, DirectBannerSize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// A count of exactly 1 after creation alone shows that the size is asked for once, and that
// neither a frame nor a banner load is needed to trigger it.
TEST(AdsManager, AnAdaptiveBannerSizeIsAskedOfTheDirectNetworkForTheFullWidth) {
  AdsEngine a;
  a.Attach(R"({"objects": [{"name": "Ads", "components": [{"type": "Ads_Manager", "_AdmobBannerSize": "Adaptive"}]}]})");
  EXPECT_EQ(a.s.direct().CallCount("AnchoredAdaptiveBannerSize full"), 1);
}

struct PositionCase {
  // Used twice: as the test's suffix and as the enum name written into the scene text. Renaming a
  // row therefore changes the input as well.
  const char* name;
  services::DirectAdPosition position;
};

class DirectBannerPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(DirectBannerPosition, FollowsTheRequestedStart) {
  AdsEngine a;
  // Here the quotes belong to the surrounding literals, so the name goes in bare: TopLeft gives
  // "_AdmobBannerPos": "TopLeft".
  a.Attach(std::string(R"({"objects": [{"name": "Ads", "components": [{"type": "Ads_Manager", "_AdmobBannerPos": ")") +
           GetParam().name + "\"}]}]}");
  // _AdmobBannerPos is the requested start in the scene; AdmobBannerPos, without the underscore,
  // is the direct network's position derived from it.
  EXPECT_EQ(Ads_Manager::instance->AdmobBannerPos, GetParam().position);
}

using DP = services::DirectAdPosition;
const PositionCase kPositions[] = {{"Top", DP::Top},           {"TopLeft", DP::TopLeft},
                                   {"TopRight", DP::TopRight}, {"Bottom", DP::Bottom},
                                   {"BottomLeft", DP::BottomLeft}, {"BottomRight", DP::BottomRight}};

INSTANTIATE_TEST_SUITE_P(AdsManager, DirectBannerPosition, ::testing::ValuesIn(kPositions),
                         [](const auto& info) { return std::string(info.param.name); });

// The boot text sets only the link to the remote settings on the manager, so the values checked
// here are its own starting values.
TEST(AdsManager, ANewManagerHoldsTheTableStartValues) {
  AdsEngine a;
  a.Attach(ads_test::kBootText);
  const Ads_Manager& m = a.Manager();
  EXPECT_EQ(m._BannerPosition, MediationScreenPosition::TopCenter);
  EXPECT_EQ(m._BannerPosition2, MediationScreenPosition::TopCenter);
  EXPECT_EQ(m._MRecPosition, MediationScreenPosition::BottomLeft);
  EXPECT_EQ(m._AdmobBannerPos, BannerPos::Top);
  EXPECT_EQ(m._AdmobBannerSize, BannerSize::Small);
  // Joined with ||, so a single flag that starts as true fails the whole line.
  EXPECT_FALSE(m.isShowBanner || m.isDoubleBannerBanner || m.isAdmobBanner || m.isAdmobAppOpen || m.isAdmobInter);
  EXPECT_FALSE(m.isAdmobInitialized || m.isAdmobBannerInitialized);
  // Four hours, 4 * 3600 = 14400 seconds. The other two timeouts are compared with this one, so
  // all three have to change together.
  EXPECT_EQ(m.APPOPEN_TIMEOUT.TotalSeconds(), 4 * 3600.0);
  EXPECT_EQ(m.APPOPEN_TIMEOUT2, m.APPOPEN_TIMEOUT);
  EXPECT_EQ(m.APPOPEN_TIMEOUT3, m.APPOPEN_TIMEOUT);
  EXPECT_TRUE(m.appOpenExpireTime.IsMinValue());
  EXPECT_FALSE(m.banner || m.interstitialAd || m.appOpenAd || m.appOpenAd2 || m.appOpenAd3);
}

// --- Shared fields --------------------------------------------------------------------------

TEST(AdsManager, SharedFieldsStartAgainWithEachNewRun) {
  {
    // The inner scope ends the first engine before the second is built. The fields below are
    // static and outlive both objects, so without a reset they would carry over.
    AdsEngine first;
    first.Boot();
    Ads_Manager::OppenApp_Not_Shown = true;
    // Each field is moved away from its starting value, otherwise a missed reset would go
    // unnoticed. These three start as true, so they are set to false.
    Ads_Manager::firstOpen = Ads_Manager::firstOpen2 = Ads_Manager::firstOpen3 = false;
    Ads_Manager::TimeForAppOpenAds = first.engine.clock().UtcNow();
    Ads_Manager::TimeForInterAds = first.engine.clock().UtcNow();
    Ads_Manager::NotifyReward = [] {};
    Ads_Manager::smallBannerStatus = Ads_Manager::iAdStatus = AdLoadingStatus::Loaded;
    Ads_Manager::isSmallBannerLoaded = true;
  }
  // No scene is attached to the second engine, so the checks show that the reset does not depend
  // on a new manager being created.
  AdsEngine second;
  EXPECT_FALSE(Ads_Manager::instance);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
  EXPECT_TRUE(Ads_Manager::firstOpen && Ads_Manager::firstOpen2 && Ads_Manager::firstOpen3);
  EXPECT_TRUE(Ads_Manager::TimeForAppOpenAds.IsMinValue());
  EXPECT_TRUE(Ads_Manager::TimeForInterAds.IsMinValue());
  EXPECT_FALSE(Ads_Manager::NotifyReward);
  // Not vacuous: the first run booted with 4096 MB, which had set the shared result to Ads.
  EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds);
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
  EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded);
  EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
}

// --- First frame, copies and the disable step ----------------------------------------------

/// The manager holds a loaded direct banner, as after a load.
std::shared_ptr<services::ScriptedDirectBannerView> HoldLoadedBanner(AdsEngine& a, Ads_Manager& m) {
  // The banner is created directly on the scripted network, without going through the manager's
  // load, which RecordingAdsManager replaces with a note.
  m.banner = a.s.direct().CreateBannerView("unit", services::DirectAdSize::Banner(), services::DirectAdPosition::Top);
  // No load callback runs here, so the two shared fields are set by hand to agree with the held
  // banner.
  Ads_Manager::smallBannerStatus = AdLoadingStatus::Loaded;
  Ads_Manager::isSmallBannerLoaded = true;
  // The returned shared pointer lets a test look at the view after the manager has let go of it.
  return a.s.direct().LastBannerView();
}

TEST(AdsManager, TheFirstFrameClearsTheAppOpenSuppression) {
  AdsEngine a;
  a.Attach(ads_test::kBootText);
  // Set after creation and before the first frame, so only that frame's Start can have cleared it.
  Ads_Manager::OppenApp_Not_Shown = true;
  a.Steps(1);
  EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

TEST(AdsManager, ALaterCopyRemovesItselfAndResetsOnlyTheSharedBannerStatus) {
  AdsEngine a;
  a.Boot();
  Ads_Manager& first = a.Manager();
  const auto view = HoldLoadedBanner(a, first);
  // Boot has already run the first manager's first frame, so from here on only a Start of the copy
  // could clear this flag.
  Ads_Manager::OppenApp_Not_Shown = true;
  a.engine.device().OverrideSystemMemoryMB(512);  // the copy's gate writes the shared result

  a.Attach(R"({"objects": [{"name": "Copy", "components": [{"type": "Ads_Manager"}]}]})");
  engine::SceneObject* copy = a.engine.Find("Copy");
  ASSERT_NE(copy, nullptr);
  // The copy asks for its own removal during creation, yet it can still be found until the next
  // frame carries the removal out.
  EXPECT_TRUE(copy->IsDestroyRequested());
  EXPECT_EQ(Ads_Manager::instance.Get(), &first);
  EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds);
  a.Steps(1);

  EXPECT_EQ(a.engine.Find("Copy"), nullptr);
  EXPECT_EQ(Ads_Manager::instance.Get(), &first);
  // The copy's disable step reset the shared status although the first banner is still held.
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
  EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
  // The copy resets static fields but holds no banner itself, so the first manager must still own
  // the same, undestroyed view.
  EXPECT_EQ(first.banner.get(), view.get());
  EXPECT_FALSE(view->Destroyed());
  EXPECT_FALSE(a.log->Contains("GG >> Admob:smallBanner : Destroyed"));
  // The copy never had a first frame of its own.
  EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

TEST(AdsManager, DisablingTheManagerReleasesItsDirectBanner) {
  AdsEngine a;
  a.Boot();
  Ads_Manager& m = a.Manager();
  const auto view = HoldLoadedBanner(a, m);
  // No frame follows, so the release has to happen inside this call.
  m.SetEnabled(false);
  EXPECT_EQ(a.log->Count("GG >> Admob:smallBanner : Destroyed"), 1);
  EXPECT_TRUE(view->Destroyed());
  EXPECT_EQ(m.banner, nullptr);
  EXPECT_EQ(Ads_Manager::smallBannerStatus, AdLoadingStatus::NotLoaded);
  EXPECT_FALSE(Ads_Manager::isSmallBannerLoaded);
  m.DestroyBannerAd();  // nothing held: nothing to say
  // The count is still 1, so a second release with no banner held adds no line and is harmless.
  EXPECT_EQ(a.log->Count("GG >> Admob:smallBanner : Destroyed"), 1);
}

// --- A missing link -------------------------------------------------------------------------

TEST(AdsManager, WithoutItsRemoteSettingEverySwitchIsOffAndOneErrorIsLogged) {
  AdsEngine a;
  // The manager has no remoteSetting, while the link from Remote back to the manager is set, so
  // the start-up still runs. Slots 2 and 3 are on both here and in the fetched values, so only the
  // missing link can turn them off.
  a.Attach(R"({"objects": [
      {"name": "Ads", "components": [{"type": "RecordingAdsManager", "isAdmobAppOpen": true}]},
      {"name": "Remote", "components": [{"type": "RemoteConfigurationSetting", "adsManager": {"ref": "Ads"},
                                         "AppOpenAd2": true, "AppOpenAd3": true}]}]})");
  a.Steps(1);
  a.s.initializer().Succeed();
  a.Steps(1);
  a.s.remoteConfig().SetValue("AdmobAppOpen", true);
  a.s.remoteConfig().SetValue("AppOpenAd2", true);
  a.s.remoteConfig().SetValue("AppOpenAd3", true);
  a.CompleteFetch();
  // One fetch completion asks the direct network to start twice, so two requests are pending. Each
  // completion loads slot 1 once, which gives the two entries expected below.
  a.s.direct().CompleteInitialize();
  a.s.direct().CompleteInitialize();
  a.Steps(1);
  // Slot 1 needs no switch; slots 2 and 3 read theirs through the missing link: off.
  EXPECT_EQ(a.Manager().asked, (std::vector<std::string>{"LoadAdmobAppOpenAd", "LoadAdmobAppOpenAd"}));
  // The whole list is compared: although two completions went through the missing link, the error
  // is logged once.
  EXPECT_EQ(a.Errors(), std::vector<std::string>{
                            "Ads_Manager on 'Ads': remoteSetting is not set; every remote switch counts as off"});
}

// --- Scene checks ---------------------------------------------------------------------------

std::vector<std::string> Check(AdsEngine& a, const std::string& text) {
  // The scene is staged and validated but never attached, so its objects don't join the running
  // scene.
  engine::StagedScene staged;
  std::string error;
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_TRUE(engine::StageSceneText(a.engine, text, "Boot.json", staged, error)) << error;
  engine::ValidationReport report;
  // Only a label, no file is read. It becomes the prefix of each reported problem.
  report.scene = "Boot.json";
  engine::ValidateStaged(a.engine, staged, report);
  return report.Problems();
}

TEST(AdsSceneChecks, TheLinkedBootObjectsPass) {
  AdsEngine a;
  // The second Check runs only if the expectation fails, to print the problems that were found.
  EXPECT_TRUE(Check(a, ads_test::kBootText).empty()) << testing::PrintToString(Check(a, ads_test::kBootText));
}

TEST(AdsSceneChecks, MissingLinksAndANestedManagerAreReported) {
  AdsEngine a;
  // Ads is nested and has no remote link, so it yields two problems. Remote is a root without its
  // manager link, and Analytics is nested; they yield one each.
  const auto problems = Check(a, R"({"objects": [
      {"name": "Holder", "children": [{"name": "Ads", "components": [{"type": "Ads_Manager"}]}]},
      {"name": "Remote", "components": [{"type": "RemoteConfigurationSetting"}]},
      {"name": "Tools", "children": [{"name": "Analytics", "components": [{"type": "FirebaseManager"}]}]}]})");
  // The comparison is exact and ordered: objects in scene order, and for the nested manager the
  // root rule before the missing link.
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "Boot.json: Holder/Ads: Ads_Manager: must sit on a root object: only root objects survive scene loads",
                "Boot.json: Holder/Ads: Ads_Manager: remoteSetting is not set: every remote switch would count as off, "
                "so no ad would show",
                "Boot.json: Remote: RemoteConfigurationSetting: adsManager is not set: the ad networks would never be "
                "started",
                "Boot.json: Tools/Analytics: FirebaseManager: must sit on a root object: only root objects survive "
                "scene loads",
            }));
}

}  // namespace
