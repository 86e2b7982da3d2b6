// The remote switches: their start values, the key table the app hands the client, the
// start-up (services layer, subscribe, fetch) with its failures, and the fetch-completed
// handler: the origin line, every key read in order with false or 0 for a missing one, the
// network choices, and the "someKey" line with outside text kept to one short line.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/ads/AdsScene.h"

namespace {

using ads_test::AdsEngine;
using testing::HasSubstr;

const std::set<std::string> kStartTrue = {"IsPanelAdThree", "IsOtherAds", "IsAdText", "IsExitAds",
                                          "IsPauesAds",     "IsFailAds",  "IsCompleteAds"};

// Walks the key table and follows each key's member pointer into the component, so a switch added
// to the table is checked here without a new line.
TEST(RemoteConfig, BeforeTheFirstFetchSevenSwitchesAreOnAndEveryOtherIsOff) {
  AdsEngine a;
  a.Boot();
  const RemoteConfigurationSetting& r = a.Remote();
  for (const RemoteConfigKey& key : RemoteConfigurationSetting::Keys()) {
    if (key.type == RemoteConfigKeyType::Float) {
      EXPECT_EQ(r.*key.floatField, 0.f) << key.name;
      continue;
    }
    // The expected value comes from the key's name, so kStartTrue must spell a name exactly as the
    // table does; a name that does not match would make the test expect false.
    EXPECT_EQ(r.*key.boolField, kStartTrue.count(key.name) > 0) << key.name;
  }
  EXPECT_FALSE(r.AdInter);  // so no interstitial can show yet at any placement
}

TEST(RemoteConfig, TheKeyTableHasFortyFiveUniqueKeysEachWithItsOwnField) {
  const auto keys = RemoteConfigurationSetting::Keys();
  // Stops the test on a wrong size, since front() and back() below need a table that is not empty.
  ASSERT_EQ(keys.size(), 45u);
  std::set<std::string> names;
  std::vector<bool RemoteConfigurationSetting::*> fields;
  int floats = 0;
  for (const RemoteConfigKey& k : keys) {
    names.insert(k.name);
    if (k.type == RemoteConfigKeyType::Float) {
      ++floats;
      EXPECT_STREQ(k.name, "inGameAD");
      EXPECT_NE(k.floatField, nullptr);
    } else {
      EXPECT_NE(k.boolField, nullptr) << k.name;
      // Pointers to members can be compared for equality but have no order, so they cannot go into
      // a std::set like the names; each new one is compared with those already collected.
      for (auto other : fields) EXPECT_NE(other, k.boolField) << k.name << " shares a field";
      fields.push_back(k.boolField);
    }
  }
  // A repeated name would leave the set smaller than the table. The 45 keys split into 44 switches
  // and the one number, inGameAD.
  EXPECT_EQ(names.size(), 45u);
  EXPECT_EQ(fields.size(), 44u);
  EXPECT_EQ(floats, 1);
  EXPECT_STREQ(keys.front().name, "AdmobIntertital");
  EXPECT_STREQ(keys.back().name, "FirstAppOpen3");
}

TEST(RemoteConfig, ASceneMayChangeAStartValueByTheKeysName) {
  AdsEngine a;
  // No step follows the attach, so the values checked are the ones loading put there, before any
  // start-up code could change them.
  a.Attach(R"({"objects": [{"name": "Remote", "components": [{"type": "RemoteConfigurationSetting",
      "IsExitAds": false, "thirdMenuAd": true, "inGameAD": 30}]}]})");
  const auto* r = a.engine.FindObjectOfType<RemoteConfigurationSetting>();
  EXPECT_FALSE(r->IsExitAds);
  EXPECT_TRUE(r->thirdMenuAd);
  EXPECT_EQ(r->inGameAD, 30.f);
}

// --- Start-up -------------------------------------------------------------------------------

TEST(RemoteConfig, TheStartUpSetsTheInstanceThenWaitsForTheServicesLayerThenFetches) {
  AdsEngine a;
  a.Attach(ads_test::kBootText);
  // Attaching alone does not set the instance; the first step does.
  EXPECT_FALSE(RemoteConfigurationSetting::instance);
  a.Steps(1);
  EXPECT_EQ(RemoteConfigurationSetting::instance.Get(), &a.Remote());
  EXPECT_EQ(a.s.initializer().Calls(), std::vector<std::string>{"Initialize"});
  // Thirty frames without an answer show that the start-up really waits: there is neither a
  // request nor a subscription until the services layer replies.
  a.Steps(30);
  EXPECT_TRUE(a.s.remoteConfig().Calls().empty());
  EXPECT_EQ(a.s.remoteConfig().fetchCompleted.Count(), 0u);
  // The answer alone is not enough; the step after it lets the start-up continue.
  a.s.initializer().Succeed();
  a.Steps(1);
  EXPECT_TRUE(a.log->Contains("Velmora Services initialized successfully."));
  EXPECT_EQ(a.s.remoteConfig().fetchCompleted.Count(), 1u);
  EXPECT_EQ(a.s.remoteConfig().Calls(), std::vector<std::string>{"FetchConfigs"});
}

TEST(RemoteConfig, AServicesLayerThatFailsIsAnErrorAndTheFetchIsStillRequested) {
  AdsEngine a;
  a.Boot();
  a.s.initializer().Fail("no project configured");
  a.Steps(1);
  // Compares the whole list, so a second error would fail the test as well as a different text.
  EXPECT_EQ(a.Errors(), std::vector<std::string>{"Failed to initialize Velmora Services: no project configured"});
  EXPECT_EQ(a.s.remoteConfig().Calls(), std::vector<std::string>{"FetchConfigs"});
}

TEST(RemoteConfig, AFetchThatCannotBeRequestedEndsTheStartUpAndStartsNoNetwork) {
  AdsEngine a;
  a.Boot();
  // Has to be set before the services layer succeeds, because the next step already requests the
  // fetch.
  a.s.remoteConfig().FailNextFetch("quota exceeded");
  a.s.initializer().Succeed();
  a.Steps(1);
  EXPECT_TRUE(a.log->ContainsSubstring("quota exceeded"));
  // Gives a late start sixty frames to show itself before the call lists are checked.
  a.Steps(60);
  EXPECT_TRUE(a.s.direct().Calls().empty());
  EXPECT_TRUE(a.s.mediation().Calls().empty());
  // The handler subscribed before the request stays subscribed.
  EXPECT_EQ(a.s.remoteConfig().fetchCompleted.Count(), 1u);
}

// --- The fetch-completed handler ------------------------------------------------------------

struct OriginCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must differ from case to case.
  const char* name;
  services::ConfigOrigin origin;
  const char* line;
};

class FetchOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(FetchOrigin, IsNamedFirstAndTheHandlerRunsTheSame) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // Recording begins after the fetch was requested, so the start-up's own lines do not shift the
  // positions checked below.
  auto timeline = a.Follow();
  a.CompleteFetch(GetParam().origin);
  ASSERT_GE(timeline->lines.size(), 2u);
  // Index 1 is used because one entry is recorded ahead of the origin line; the size check above
  // keeps the access in range.
  EXPECT_EQ(timeline->lines[1], std::string("log ") + GetParam().line);
  EXPECT_EQ(a.s.direct().CallCount("Initialize"), 2);
}

const OriginCase kOrigins[] = {{"Remote", services::ConfigOrigin::Remote, "Using remote configuration values."},
                               {"Cached", services::ConfigOrigin::Cached, "Using cached configuration values."},
                               {"Default", services::ConfigOrigin::Default, "Using default configuration values."}};

INSTANTIATE_TEST_SUITE_P(RemoteConfig, FetchOrigin, ::testing::ValuesIn(kOrigins),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfig, AnUnknownOriginLogsNothingButTheHandlerStillRuns) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // 9 matches none of the three origins tested above, so no origin line fits it.
  a.s.remoteConfig().FireFetchCompleted(static_cast<services::ConfigOrigin>(9));
  a.Steps(1);
  // All three origin lines end in these words, so one search rules out each of them.
  EXPECT_FALSE(a.log->ContainsSubstring("configuration values."));
  EXPECT_EQ(a.s.direct().CallCount("Initialize"), 2);
}

TEST(RemoteConfig, EveryKeyIsReadInTableOrderWithFalseOrZeroAsDefault) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.s.remoteConfig().ClearCalls();
  a.CompleteFetch();
  // Keeps only the switch and number reads; other calls to the service made during the handler
  // would spoil the comparison with the table.
  std::vector<std::string> reads;
  for (const auto& c : a.s.remoteConfig().Calls())
    if (c.rfind("GetBool ", 0) == 0 || c.rfind("GetFloat ", 0) == 0) reads.push_back(c);
  std::vector<std::string> expected;
  // Each entry gives the key, the default passed in and the result, for example "GetBool
  // AdmobIntertital false -> false" or "GetFloat inGameAD 0 -> 0". Comparing whole lists checks
  // order, count and defaults together.
  for (const RemoteConfigKey& k : RemoteConfigurationSetting::Keys())
    expected.push_back(k.type == RemoteConfigKeyType::Bool ? fmt::format("GetBool {} false -> false", k.name)
                                                           : fmt::format("GetFloat {} 0 -> 0", k.name));
  EXPECT_EQ(reads, expected);
}

TEST(RemoteConfig, AMissingKeyTurnsItsSwitchOffThoughItStartedOn) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // Every other switch is given true, so a handler that simply turned everything off would fail
  // below.
  for (const RemoteConfigKey& k : RemoteConfigurationSetting::Keys())
    if (k.type == RemoteConfigKeyType::Bool && std::string(k.name) != "IsExitAds") a.s.remoteConfig().SetValue(k.name, true);
  a.s.remoteConfig().SetValue("inGameAD", 45.0);
  // Guards the premise: if the switch were already off, finding it off after the fetch would prove
  // nothing.
  ASSERT_TRUE(a.Remote().IsExitAds);
  a.CompleteFetch();
  const RemoteConfigurationSetting& r = a.Remote();
  EXPECT_FALSE(r.IsExitAds);
  EXPECT_TRUE(r.IsPauesAds && r.ConvterMaxAdToAdmobAd && r.thirdMenuAd && r.FirstAppOpen3);
  EXPECT_EQ(r.inGameAD, 45.f);
}

TEST(RemoteConfig, AValueOfAnotherTypeCountsAsMissing) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // The text "true" is not parsed as a switch. IsFailAds starts on, so finding it off shows that
  // the default was written.
  a.s.remoteConfig().SetValue("IsFailAds", std::string("true"));
  a.s.remoteConfig().SetValue("inGameAD", true);
  a.CompleteFetch();
  EXPECT_FALSE(a.Remote().IsFailAds);
  EXPECT_EQ(a.Remote().inGameAD, 0.f);
}

TEST(RemoteConfig, TheNetworkChoicesReachTheManagerBeforeEitherNetworkStarts) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.s.remoteConfig().SetValue("AdmobBanner", true);
  a.s.remoteConfig().SetValue("AdmobAppOpen", true);
  bool bannerAtFirstStart = false;
  bool appOpenAtFirstStart = false;
  bool sawStart = false;
  auto timeline = a.Follow();
  // The manager's choices are sampled at the first call to either network. Reading them after the
  // fetch completes would pass even if they were copied too late.
  timeline->onLine = [&](const std::string& line) {
    if (!sawStart && (line == "call direct Initialize" || line.rfind("call mediation", 0) == 0)) {
      sawStart = true;
      bannerAtFirstStart = a.Manager().isAdmobBanner;
      appOpenAtFirstStart = a.Manager().isAdmobAppOpen;
    }
  };
  a.CompleteFetch();
  // Without this, a run in which no network started could not be told from one in which the
  // choices came late.
  EXPECT_TRUE(sawStart);
  EXPECT_TRUE(bannerAtFirstStart);
  EXPECT_TRUE(appOpenAtFirstStart);
  EXPECT_FALSE(a.Manager().isAdmobInter);
}

TEST(RemoteConfig, AFetchAfterAChangeCopiesTheChoicesAgain) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.s.remoteConfig().SetValue("AdmobIntertital", true);
  a.CompleteFetch();
  EXPECT_TRUE(a.Manager().isAdmobInter);
  // With the values gone, the second completion reads the default false, and that must overwrite
  // the true the manager still holds from the first.
  a.s.remoteConfig().ClearValues();
  a.CompleteFetch(services::ConfigOrigin::Cached);
  EXPECT_FALSE(a.Manager().isAdmobInter);
}

// --- "someKey" --------------------------------------------------------------------------------

struct SomeKeyCase {
  const char* name;
  std::optional<std::string> value;  // none: missing
  std::string shown;
};

class SomeKey : public ::testing::TestWithParam<SomeKeyCase> {};

TEST_P(SomeKey, IsLoggedOnOneShortLine) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // A case without a value leaves the key unset, which is not the same as setting it to an empty
  // text.
  if (GetParam().value) a.s.remoteConfig().SetValue("someKey", *GetParam().value);
  a.CompleteFetch();
  EXPECT_EQ(a.log->Count("Fetched value for 'someKey': " + GetParam().shown), 1)
      << testing::PrintToString(a.log->Entries().back().message);
}

// Exactly as long as the limit, so it is shown whole; one more character brings the cut.
const std::string k200(200, 'v');
// Takes 402 bytes. The expected text keeps 400 of them, which is 200 whole characters: the limit
// counts characters, and a cut at 200 bytes would keep only 100.
const std::string kAccented = [] {
  std::string s;
  for (int i = 0; i < 201; ++i) s += "\xc3\xa9";  // 201 two-byte characters
  return s;
}();

// An empty value counts as present and is shown as nothing, while a missing one gives
// "defaultValue". A cut text gets three dots on top of its 200 characters: k200 with "tail" has
// 204, loses the last four and ends in "...".
const SomeKeyCase kSomeKey[] = {
    {"Missing", std::nullopt, "defaultValue"},
    {"Plain", "hello", "hello"},
    {"Empty", "", ""},
    {"ControlCharacters", "two\nlines\tand\x1b[31mred\r", "two\\nlines\\tand\\x1b[31mred\\r"},
    {"Exactly200", k200, k200},
    {"LongerIsCut", k200 + "tail", k200 + "..."},
    {"CutKeepsCharactersWhole", kAccented, kAccented.substr(0, 400) + "..."},
    {"CutBeforeEscaping", k200 + "\n", k200 + "..."},
};

INSTANTIATE_TEST_SUITE_P(RemoteConfig, SomeKey, ::testing::ValuesIn(kSomeKey),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Missing link and copies ----------------------------------------------------------------

TEST(RemoteConfig, WithoutItsManagerOneErrorIsLoggedAndTheRestOfTheHandlerRuns) {
  AdsEngine a;
  // The component is attached without an adsManager entry, so it has no manager to pass its
  // choices to.
  a.Attach(R"({"objects": [{"name": "Remote", "components": [{"type": "RemoteConfigurationSetting"}]}]})");
  a.Steps(1);
  a.s.initializer().Succeed();
  a.Steps(1);
  // IsAdText starts on, so finding it off at the end proves that the handler read the keys despite
  // the missing manager.
  a.s.remoteConfig().SetValue("IsAdText", false);
  a.CompleteFetch();
  // The second completion shows that the error is not repeated, while the "someKey" line appears
  // once for each completion.
  a.CompleteFetch();
  EXPECT_EQ(a.Errors(), std::vector<std::string>{"RemoteConfigurationSetting on 'Remote': adsManager is not set; the "
                                                 "ad networks are not started"});
  EXPECT_FALSE(a.Remote().IsAdText);
  EXPECT_EQ(a.log->Count("Fetched value for 'someKey': defaultValue"), 2);
  EXPECT_TRUE(a.s.direct().Calls().empty());
}

TEST(RemoteConfig, ALaterCopyRemovesItselfAndStartsNothing) {
  AdsEngine a;
  a.BootAndRequestFetch();
  // Remembered before the copy arrives, to prove that the instance still points to the same
  // component.
  RemoteConfigurationSetting* first = &a.Remote();
  a.Attach(R"({"objects": [{"name": "Copy", "components": [{"type": "RemoteConfigurationSetting"}]}]})");
  a.Steps(2);
  EXPECT_EQ(a.engine.Find("Copy"), nullptr);
  EXPECT_EQ(RemoteConfigurationSetting::instance.Get(), first);
  // One call in total, the first component's; the copy never asked the services layer to
  // initialize.
  EXPECT_EQ(a.s.initializer().Calls().size(), 1u);
  // The copy has no manager either, so this error would appear if it went through the start-up and
  // handler like the first one.
  EXPECT_FALSE(a.log->ContainsSubstring("adsManager is not set"));
}

}  // namespace
