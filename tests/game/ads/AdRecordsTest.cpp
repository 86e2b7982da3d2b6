// The ad layer's plain data: what a new record holds, the enumerations' numbers (scene data and
// the ad services rely on them), and the account values' forms and where they come from: the
// build settings, checked, with errors that name the setting and never the value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuildConfig.h"

#include "game/ads/AdAccount.h"
#include "game/ads/AdEnums.h"
#include "game/ads/AdMobMediation.h"
#include "game/ads/AdmobId.h"
#include "game/ads/MaxMediation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Pins down the ad layer's data in three groups: the defaults of newly built records, the integer
// behind each enumerator, and the account values. N turns enumerators into plain ints for the
// first two. The account forms are first tested alone through their checking functions, then
// through AdAccount::Read, which takes the settings, returns an account and reports what it
// refused in a list of problems. The fixture's SetAll supplies a full valid set, which the failure
// tests then spoil one value at a time.
template <class E>
int N(E e) {
  return static_cast<int>(e);
}

TEST(AdRecords, ANewAdmobIdHoldsNoIdentifier) {
  const AdmobId id;
  // The list holds pointers because an initializer list cannot hold references, and strings would
  // be copied into it.
  for (const std::string* s : {&id.ADMOB_APP_ID, &id.ADMOB_BANNER_AD_ID, &id.ADMOB_INTERTITIAL_AD_ID,
                               &id.ADMOB_AppOpen_AD_ID, &id.ADMOB_AppOpen_AD_ID2, &id.ADMOB_AppOpen_AD_ID3})
    EXPECT_TRUE(s->empty());
}

TEST(AdRecords, ANewMaxMediationSitsAtTopCentreTwiceAndBottomLeft) {
  const MaxMediation m;
  // 1 and 6 are the numbers kNumbers gives MediationScreenPosition's TopCenter and BottomLeft.
  // Writing them as numbers makes this test notice a renumbering as well as a changed default.
  EXPECT_EQ(N(m._BannerPosition), 1);
  EXPECT_EQ(N(m._BannerPosition2), 1);
  EXPECT_EQ(N(m._MRecPosition), 6);
  EXPECT_TRUE(m.TestDevices.empty());
  // The flags are joined with "or", so a single one that starts out true fails the line, though
  // the failure does not say which.
  EXPECT_FALSE(m.isTestMode || m.isShowBanner || m.isShowBanner2 || m.IsRewardVideoShow || m.isMaxBannerShowing1 ||
               m.isMaxBannerShowing2 || m.isMaxMRecShowing);
  // The account's values are build settings, not constants of the record.
  EXPECT_TRUE(m.MaxSdkKey.empty());
}

TEST(AdRecords, ANewAdMobMediationHasPositions432AndEightEmptyIds) {
  const AdMobMediation m;
  EXPECT_EQ(N(m.AdmobBanner_1_AdsPosition), 4);
  EXPECT_EQ(N(m.AdmobBanner_2_AdsPosition), 3);
  EXPECT_EQ(N(m.AdmobMRecPosition), 2);
  int empty = 0;
  // Each empty string adds one, so a result of 7 would mean that one of the eight identifiers has
  // gained a default.
  for (const std::string* s : {&m.AdMobBannerId_1, &m.AdMobBannerId_2, &m.AdMobMRecId, &m.AdMobInterstitialId_1,
                               &m.AdMobInterstitialId_2, &m.AdMobRewardedinterstitialId, &m.AdMobRewardedid,
                               &m.AdMobAppOpen})
    empty += s->empty();
  EXPECT_EQ(empty, 8);
  EXPECT_FALSE(m.isAdAdmobTestAds || m.isAdMobBannerShowing1 || m.isAdMobBannerShowing2 || m.isAdMobMRecShowing ||
               m.isAdMobInterstitialShowing_1 || m.isAdMobInterstitialShowing_2 ||
               m.isAdMobRewardedinterstitialShowing || m.isAdMobRewardedShowing || m.isAdMobAppOpenShowing);
  // The test units have the direct network's forms.
  EXPECT_TRUE(IsDirectAppId(m.TestAppId));
  // Unlike the account's identifiers above, these come filled in, and an empty one would fail the
  // form check.
  for (const std::string* s : {&m.TestBannerID, &m.TestMediumRectangleID, &m.TestInterstitalID,
                               &m.TestRewardedInterstitialID, &m.TestRewardedID, &m.TestAppOpenID})
    EXPECT_TRUE(IsDirectAdUnit(*s)) << *s;
}

// --- Numbers ----------------------------------------------------------------------------

struct Numbered {
  const char* name;
  int number;
  int expected;
};

// Each row is a test of its own, so after a renumbering every enumerator that moved is reported by
// name.
class EnumerationNumbers : public ::testing::TestWithParam<Numbered> {};

TEST_P(EnumerationNumbers, AreTheOnesScenesAndServicesUse) { EXPECT_EQ(GetParam().number, GetParam().expected); }

// The expected numbers are written out by hand, so inserting an enumerator in the middle shifts
// the later ones and fails their rows. The same word differs between types: TopLeft is 1 in
// BannerPos, 4 in AdmobBannerPosition and 0 in MRecAdsPosition, so a cast from one type to another
// can change the place.
const Numbered kNumbers[] = {
    {"AdLoadingStatus_NotLoaded", N(AdLoadingStatus::NotLoaded), 0},
    {"AdLoadingStatus_Loading", N(AdLoadingStatus::Loading), 1},
    {"AdLoadingStatus_Loaded", N(AdLoadingStatus::Loaded), 2},
    {"AdLoadingStatus_NoInventory", N(AdLoadingStatus::NoInventory), 3},
    {"AdType_NoAds", N(AdType::NoAds), 0},
    {"AdType_Ads", N(AdType::Ads), 1},
    {"BannerSize_Small", N(BannerSize::Small), 0},
    {"BannerSize_Smart", N(BannerSize::Smart), 1},
    {"BannerSize_LeaderBoard", N(BannerSize::LeaderBoard), 2},
    {"BannerSize_Adaptive", N(BannerSize::Adaptive), 3},
    {"BannerPos_Top", N(BannerPos::Top), 0},
    {"BannerPos_TopLeft", N(BannerPos::TopLeft), 1},
    {"BannerPos_TopRight", N(BannerPos::TopRight), 2},
    {"BannerPos_Bottom", N(BannerPos::Bottom), 3},
    {"BannerPos_BottomLeft", N(BannerPos::BottomLeft), 4},
    {"BannerPos_BottomRight", N(BannerPos::BottomRight), 5},
    {"AdmobBannerPosition_TopSmartBanner", N(AdmobBannerPosition::TopSmartBanner), 0},
    {"AdmobBannerPosition_BottomSmartBanner", N(AdmobBannerPosition::BottomSmartBanner), 1},
    {"AdmobBannerPosition_TopCenter", N(AdmobBannerPosition::TopCenter), 2},
    {"AdmobBannerPosition_TopRight", N(AdmobBannerPosition::TopRight), 3},
    {"AdmobBannerPosition_TopLeft", N(AdmobBannerPosition::TopLeft), 4},
    {"AdmobBannerPosition_BottomCenter", N(AdmobBannerPosition::BottomCenter), 5},
    {"AdmobBannerPosition_BottomRight", N(AdmobBannerPosition::BottomRight), 6},
    {"AdmobBannerPosition_BottomLeft", N(AdmobBannerPosition::BottomLeft), 7},
    {"AdmobBannerPosition_AdaptiveTop", N(AdmobBannerPosition::AdaptiveTop), 8},
    {"AdmobBannerPosition_AdaptiveTopLeft", N(AdmobBannerPosition::AdaptiveTopLeft), 9},
    {"AdmobBannerPosition_AdaptiveTopRight", N(AdmobBannerPosition::AdaptiveTopRight), 10},
    {"AdmobBannerPosition_AdaptiveBottom", N(AdmobBannerPosition::AdaptiveBottom), 11},
    {"AdmobBannerPosition_AdaptiveBottomLeft", N(AdmobBannerPosition::AdaptiveBottomLeft), 12},
    {"AdmobBannerPosition_AdaptiveBottomRight", N(AdmobBannerPosition::AdaptiveBottomRight), 13},
    {"MRecAdsPosition_TopLeft", N(MRecAdsPosition::TopLeft), 0},
    {"MRecAdsPosition_TopRight", N(MRecAdsPosition::TopRight), 1},
    {"MRecAdsPosition_BottomLeft", N(MRecAdsPosition::BottomLeft), 2},
    {"MRecAdsPosition_BottomRight", N(MRecAdsPosition::BottomRight), 3},
    {"MediationScreenPosition_TopLeft", N(MediationScreenPosition::TopLeft), 0},
    {"MediationScreenPosition_TopCenter", N(MediationScreenPosition::TopCenter), 1},
    {"MediationScreenPosition_TopRight", N(MediationScreenPosition::TopRight), 2},
    {"MediationScreenPosition_Centered", N(MediationScreenPosition::Centered), 3},
    {"MediationScreenPosition_CenterLeft", N(MediationScreenPosition::CenterLeft), 4},
    {"MediationScreenPosition_CenterRight", N(MediationScreenPosition::CenterRight), 5},
    {"MediationScreenPosition_BottomLeft", N(MediationScreenPosition::BottomLeft), 6},
    {"MediationScreenPosition_BottomCenter", N(MediationScreenPosition::BottomCenter), 7},
    {"MediationScreenPosition_BottomRight", N(MediationScreenPosition::BottomRight), 8},
};

INSTANTIATE_TEST_SUITE_P(AdRecords, EnumerationNumbers, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdRecords, EveryEnumerationIsThirtyTwoBits) {
  // This is settled at compile time: an enumeration of another size stops the file from building,
  // and the running test has nothing left to check.
  static_assert(sizeof(AdLoadingStatus) == 4 && sizeof(AdType) == 4 && sizeof(BannerSize) == 4 &&
                sizeof(BannerPos) == 4 && sizeof(AdmobBannerPosition) == 4 && sizeof(MRecAdsPosition) == 4 &&
                sizeof(MediationScreenPosition) == 4);
  SUCCEED();
}

// --- The account values -----------------------------------------------------------------

const std::string kKey86(86, 'k');

struct FormCase {
  const char* name;
  // A pointer to the checking function lets one test body serve all four forms.
  bool (*check)(std::string_view);
  std::string text;
  bool valid;
};

class AccountForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(AccountForms, AcceptOnlyTheirForm) { EXPECT_EQ(GetParam().check(GetParam().text), GetParam().valid); }

// Most refused rows break a single rule, so a failure points at that rule. "aZ09_" plus 81
// characters makes the 86 a key needs, and the dash row is also 86 long, so only its dash is at
// fault. The non-ASCII row has two bytes for one letter plus 84, again 86 bytes, so a length check
// alone would let it through. App ids and ad units differ in their separator, "~" against "/".
const FormCase kForms[] = {
    {"KeyOf86", IsMediationSdkKey, "aZ09_" + std::string(81, 'x'), true},
    {"KeyOf85", IsMediationSdkKey, std::string(85, 'x'), false},
    {"KeyOf87", IsMediationSdkKey, std::string(87, 'x'), false},
    {"KeyWithDash", IsMediationSdkKey, "-" + std::string(85, 'x'), false},
    {"KeyWithNonAscii", IsMediationSdkKey, "\xc3\xa9" + std::string(84, 'x'), false},
    {"UnitLowerHex", IsMediationAdUnit, "0123456789abcdef", true},
    {"UnitUpperHex", IsMediationAdUnit, "0123456789ABCDEF", false},
    {"UnitOf15", IsMediationAdUnit, "0123456789abcde", false},
    {"UnitNotHex", IsMediationAdUnit, "0123456789abcdeg", false},
    {"AppId", IsDirectAppId, "ca-app-pub-1234567890123456~1234567890", true},
    {"AppIdWithSlash", IsDirectAppId, "ca-app-pub-1234567890123456/1234567890", false},
    {"AppIdShortTail", IsDirectAppId, "ca-app-pub-1234567890123456~123456789", false},
    {"DirectUnit", IsDirectAdUnit, "ca-app-pub-1234567890123456/1234567890", true},
    {"DirectUnitWithTilde", IsDirectAdUnit, "ca-app-pub-1234567890123456~1234567890", false},
    {"DirectUnitLetterInAccount", IsDirectAdUnit, "ca-app-pub-123456789012345x/1234567890", false},
    {"DirectUnitOtherPrefix", IsDirectAdUnit, "ca-app-pob-1234567890123456/1234567890", false},
    {"DirectUnitTrailingSpace", IsDirectAdUnit, "ca-app-pub-1234567890123456/1234567890 ", false},
};

INSTANTIATE_TEST_SUITE_P(AdRecords, AccountForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

struct AccountSettings : ::testing::Test {
  // Members are built in the order they are declared, and settings is handed log, so log has to
  // stay above it.
  engine::Log log;
  engine::Settings settings{log};
  // googletest builds a new fixture for each test, so this list starts out empty every time.
  std::vector<std::string> problems;

  // Fills in all thirteen values, each valid and each different, so that a value read into the
  // wrong field shows up. Tests that need a bad value call this first and then overwrite it, which
  // keeps the other settings from adding problems of their own.
  void SetAll() {
    settings.SetString("ads.mediation.sdkKey", kKey86);
    const char* units[] = {"bannerId", "banner2Id", "mrecId", "interstitialId", "rewardedId", "appOpenId"};
    // The index completes the 16 hex digits and marks the setting: bannerId gets ...a0 and
    // appOpenId, the last, ...a5. It has to stay a single digit, or the value would grow to 17
    // characters and be refused.
    for (int i = 0; i < 6; ++i)
      settings.SetString(std::string("ads.mediation.") + units[i], "00000000000000a" + std::to_string(i));
    settings.SetString("ads.direct.appId", "ca-app-pub-0000000000000001~0000000009");
    const char* direct[] = {"bannerId", "interstitialId", "appOpenId", "appOpenId2", "appOpenId3"};
    // Nine zeros and the index make the ten digits after the slash. The app id above ends in 9,
    // which no index here reaches.
    for (int i = 0; i < 5; ++i)
      settings.SetString(std::string("ads.direct.") + direct[i], "ca-app-pub-0000000000000001/000000000" + std::to_string(i));
  }
};

TEST_F(AccountSettings, EveryValueGoesToItsPlace) {
  SetAll();
  const AdAccount a = AdAccount::Read(settings, problems);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  EXPECT_EQ(a.maxSdkKey, kKey86);
  // The last digit is the position in SetAll's list, so a mismatch tells which setting was read
  // instead: a value ending in a1 here would have come from banner2Id.
  EXPECT_EQ(a.lovinBanner, "00000000000000a0");
  EXPECT_EQ(a.lovinBanner2, "00000000000000a1");
  EXPECT_EQ(a.lovinMRec, "00000000000000a2");
  EXPECT_EQ(a.lovinInterstitial, "00000000000000a3");
  EXPECT_EQ(a.lovinRewarded, "00000000000000a4");
  EXPECT_EQ(a.lovinAppOpen, "00000000000000a5");
  EXPECT_EQ(a.admob.ADMOB_APP_ID, "ca-app-pub-0000000000000001~0000000009");
  EXPECT_EQ(a.admob.ADMOB_BANNER_AD_ID, "ca-app-pub-0000000000000001/0000000000");
  EXPECT_EQ(a.admob.ADMOB_INTERTITIAL_AD_ID, "ca-app-pub-0000000000000001/0000000001");
  EXPECT_EQ(a.admob.ADMOB_AppOpen_AD_ID, "ca-app-pub-0000000000000001/0000000002");
  EXPECT_EQ(a.admob.ADMOB_AppOpen_AD_ID2, "ca-app-pub-0000000000000001/0000000003");
  EXPECT_EQ(a.admob.ADMOB_AppOpen_AD_ID3, "ca-app-pub-0000000000000001/0000000004");
}

TEST_F(AccountSettings, AMalformedKeyIsNamedByItsSettingNeverShownAndNotUsed) {
  SetAll();
  // Refused on two counts, its length and its dash. The recognizable start gives the check below
  // something to search the message for.
  const std::string secretish = "sk_live_" + std::string(70, 'Q') + "-";  // 79 characters and a dash
  settings.SetString("ads.mediation.sdkKey", secretish);
  const AdAccount a = AdAccount::Read(settings, problems);
  // Exactly one problem shows that the bad key did not disturb the reading of the other twelve
  // values; it also guards the index below.
  ASSERT_EQ(problems.size(), 1u);
  // The values were set in code and no file was loaded, hence "(no file)" where the source is
  // named.
  EXPECT_EQ(problems[0], "settings: (no file): ads.mediation.sdkKey: not of the form 86 letters, digits and underscores");
  // The exact comparison above already implies this, but the check still holds the rule if the
  // wording is changed along with that line.
  EXPECT_THAT(problems[0], Not(HasSubstr("sk_live")));
  // A refused value is left empty rather than passed on, so code using the account sees the same
  // thing as for a missing one.
  EXPECT_TRUE(a.maxSdkKey.empty());
}

TEST_F(AccountSettings, MissingAndMalformedIdsAreEachNamed) {
  SetAll();
  settings.SetString("ads.mediation.rewardedId", "");
  // The digits are right but the separator is an app id's "~", so this counts as malformed, not
  // missing.
  settings.SetString("ads.direct.appOpenId2", "ca-app-pub-0000000000000001~0000000003");
  // A number under a string setting is reported as missing or empty, not as malformed.
  settings.SetInt("ads.direct.appId", 7);  // not a string at all
  const AdAccount a = AdAccount::Read(settings, problems);
  // The vectors are compared in order, and the order is that of Read, not of the calls above:
  // appId was spoiled last but is listed before appOpenId2. Mediation problems come ahead of the
  // direct network's.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "settings: (no file): ads.mediation.rewardedId: missing or empty",
                          "settings: (no file): ads.direct.appId: missing or empty",
                          "settings: (no file): ads.direct.appOpenId2: not of the form ca-app-pub-<16 digits>/<10 digits>",
                      }));
  EXPECT_TRUE(a.lovinRewarded.empty());
  EXPECT_TRUE(a.admob.ADMOB_AppOpen_AD_ID2.empty());
  EXPECT_EQ(a.lovinBanner, "00000000000000a0");  // the good ones stand
}

TEST_F(AccountSettings, TheShippedPlaceholdersHaveTheRightForms) {
  // If loading failed, the check below would only list missing values, so the test stops here
  // instead.
  ASSERT_TRUE(settings.Load(std::filesystem::path(HV_DEFAULT_ASSETS_DIR) / "settings" / "build.json"));
  (void)AdAccount::Read(settings, problems);
  // Only the problems matter here, so the account itself is discarded. Whoever edits that settings
  // file has to keep every account value filled in and in its form, or this fails and prints the
  // settings concerned.
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

}  // namespace
