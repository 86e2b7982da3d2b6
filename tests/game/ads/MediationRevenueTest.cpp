// Revenue of mediation impressions: every format's paid impression (slot 2's banners through
// slot 1's handler) becomes one "ad_impression" event with its six parameters in order, then
// one attribution record; values go out as reported (no division, no "unknown", no network
// left out); nothing reaches the debug log; a refused event still leaves the record; one
// handler per format however often the network starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "MediationAds.h"

namespace {

using ads_test::Format;
using ads_test::MediationAds;
using testing::ElementsAre;
using testing::IsEmpty;

/// "name=value" per parameter, doubles marked with a 'd'.
std::vector<std::string> Described(const std::vector<services::AnalyticsParameter>& parameters) {
  std::vector<std::string> out;
  for (const auto& p : parameters) {
    // The 'd' shows that a value travelled as a number, since text would print without it.
    // std::to_string keeps six decimals, so 0.0125 becomes "0.012500d"; finer differences vanish
    // here, and tests that need the exact value read the variant itself.
    if (const double* d = std::get_if<double>(&p.value))
      out.push_back(p.name + "=" + std::to_string(*d) + "d");
    else
      out.push_back(p.name + "=" + std::get<std::string>(p.value));
  }
  return out;
}

services::MediationAdInfo Impression(const char* unit, const char* format, const char* network, double revenue) {
  services::MediationAdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = format;
  info.networkName = network;
  info.revenue = revenue;
  return info;
}

/// Everything up that reports revenue: both banner slots, the MRec and the full-screen formats.
void StartAll(MediationAds& a) {
  // "AdRewarded" is not among the switches, yet the rewarded cases below fire that format and
  // expect a report, so its handler does not hang on this list.
  a.Start({"AdBanner", "AdBanner2", "AdMrec", "AdInter", "AdAppopen"},
          [](Ads_Manager& m) { m.isDoubleBannerBanner = true; });
}

// formatName is put into the fired record and expected back unchanged in both reports, while name
// serves only test names and failure messages.
struct FormatCase {
  const char* name;
  Format format;
  const char* formatName;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class EachFormat : public ::testing::TestWithParam<FormatCase> {};

// Fires one paid impression per format and checks both reports field by field. Each case builds
// its own MediationAds, so counts start from nothing and "exactly one" means one for this
// impression.
TEST_P(EachFormat, ReportsAnImpressionOnceToAnalyticsThenToAttribution) {
  const FormatCase& c = GetParam();
  MediationAds a;
  StartAll(a);
  // Following begins after start-up and before the impression, because the loop at the end expects
  // one analytics call and one attribution call in these lines.
  auto timeline = a.Follow();
  // The separate ad unit argument is not read: the record's identifier is.
  a.s.mediation().FireRevenuePaid(c.format, "other", Impression("1234abcd1234abcd", c.formatName, "SomeNet", 0.0125));
  a.Deliver();

  // Has to be an ASSERT: the next line takes element 0, which does not exist if nothing was sent.
  ASSERT_EQ(a.s.analytics().Events().size(), 1u);
  const auto& event = a.s.analytics().Events()[0];
  EXPECT_EQ(event.name, "ad_impression");
  EXPECT_THAT(Described(event.parameters),
              ElementsAre("ad_platform=AppLovin", "ad_source=SomeNet", "ad_unit_name=1234abcd1234abcd",
                          std::string("ad_format=") + c.formatName, "value=0.012500d", "currency=USD"));
  // Index 4 is "value". Compared as a double because the text form above is cut to six decimals;
  // exact equality holds since the number is passed on without arithmetic.
  EXPECT_EQ(std::get<double>(event.parameters[4].value), 0.0125);

  ASSERT_EQ(a.s.attribution().Records().size(), 1u);
  const services::AdRevenueRecord& record = a.s.attribution().Records()[0];
  EXPECT_EQ(record.monetizationNetwork, "SomeNet");
  EXPECT_EQ(record.mediationNetwork, services::AttributionMediationNetwork::MediationNetwork);
  // Pins the number as well as the enumerator: renumbering the enum would still pass the check
  // above but fail this one.
  EXPECT_EQ(static_cast<int>(record.mediationNetwork), 3);
  EXPECT_EQ(record.revenue, 0.0125);
  EXPECT_EQ(record.currency, "USD");
  EXPECT_THAT(record.additionalParameters,
              ElementsAre(std::pair<std::string, std::string>{"ad_unit", "1234abcd1234abcd"},
                          std::pair<std::string, std::string>{"ad_type", c.formatName}));

  // Analytics first, and not a line in the debug log.
  std::vector<std::string> reports;
  // rfind(prefix, 0) can match only at position 0, so it is a starts-with test; a line that merely
  // mentions the word further on is not counted.
  for (const std::string& line : timeline->lines) {
    if (line.rfind("call analytics", 0) == 0) reports.push_back("analytics");
    if (line.rfind("call attribution", 0) == 0) reports.push_back("attribution");
    EXPECT_NE(line.rfind("log ", 0), 0u) << line;
  }
  EXPECT_THAT(reports, ElementsAre("analytics", "attribution"));
}

const FormatCase kFormats[] = {
    {"Banner", Format::Banner, "BANNER"},       {"MRec", Format::MRec, "MREC"},
    {"Interstitial", Format::Interstitial, "INTER"}, {"Rewarded", Format::Rewarded, "REWARDED"},
    {"AppOpen", Format::AppOpen, "APPOPEN"},
};

// The generated names must be unique and made of letters, digits or underscores, as GoogleTest
// requires, so a new row's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(MediationRevenue, EachFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// With both banner slots on, one banner impression carrying slot 2's unit must give one event and
// one record. A second handler registered for slot 2 would double both counts.
TEST(MediationRevenue, SlotTwosBannerIsReportedThroughSlotOnesHandlerOnce) {
  MediationAds a;
  StartAll(a);
  a.s.mediation().FireRevenuePaid(Format::Banner, a.M().LovinBanner2,
                                  Impression(a.M().LovinBanner2.c_str(), "BANNER", "SomeNet", 0.002));
  a.Deliver();
  ASSERT_EQ(a.s.analytics().Events().size(), 1u);
  EXPECT_EQ(std::get<std::string>(a.s.analytics().Events()[0].parameters[2].value), a.M().LovinBanner2);
  EXPECT_EQ(a.s.attribution().Records().size(), 1u);
}

// parameters holds the expected event in the form Described prints. revenue is listed separately
// because the attribution record is compared exactly, without the rounding of the text.
struct ValueCase {
  const char* name;
  services::MediationAdInfo info;
  std::vector<std::string> parameters;
  std::string monetizationNetwork;
  double revenue;
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class ValuesAsReported : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValuesAsReported, AreSentUnchanged) {
  const ValueCase& c = GetParam();
  MediationAds a;
  StartAll(a);
  // The separate unit argument is empty here while most rows expect "ad_unit_name=u", so the unit
  // can only have come from the record.
  a.s.mediation().FireRevenuePaid(Format::Interstitial, "", c.info);
  a.Deliver();
  ASSERT_EQ(a.s.analytics().Events().size(), 1u);
  EXPECT_EQ(Described(a.s.analytics().Events()[0].parameters), c.parameters);
  ASSERT_EQ(a.s.attribution().Records().size(), 1u);
  EXPECT_EQ(a.s.attribution().Records()[0].monetizationNetwork, c.monetizationNetwork);
  EXPECT_EQ(a.s.attribution().Records()[0].revenue, c.revenue);
}

// Sets revenue alone and leaves the names at their defaults. This path must pass them on empty,
// unlike FireBaseTrackMaxAdImpression, which puts "unknown" in their place.
services::MediationAdInfo NoNames() {
  services::MediationAdInfo info;
  info.revenue = 0.5;
  return info;
}

// Revenue is already in dollars: 1.5 must arrive as 1.5, where a micro-unit division would leave
// 0.0000015. The two rows naming Google AdMob guard against a name filter on this path, such as
// the one FireBaseTrackMaxAdImpression applies.
const ValueCase kValues[] = {
    {"ZeroRevenue",
     Impression("u", "INTER", "Net", 0.0),
     {"ad_platform=AppLovin", "ad_source=Net", "ad_unit_name=u", "ad_format=INTER", "value=0.000000d", "currency=USD"},
     "Net",
     0.0},
    {"DollarsAreNotMicroUnits",
     Impression("u", "INTER", "Net", 1.5),
     {"ad_platform=AppLovin", "ad_source=Net", "ad_unit_name=u", "ad_format=INTER", "value=1.500000d", "currency=USD"},
     "Net",
     1.5},
    {"TheDirectNetworkServingThroughMediationIsReported",
     Impression("u", "INTER", "Google AdMob", 0.25),
     {"ad_platform=AppLovin", "ad_source=Google AdMob", "ad_unit_name=u", "ad_format=INTER", "value=0.250000d",
      "currency=USD"},
     "Google AdMob",
     0.25},
    {"InAnyCase",
     Impression("u", "INTER", "google admob", 0.25),
     {"ad_platform=AppLovin", "ad_source=google admob", "ad_unit_name=u", "ad_format=INTER", "value=0.250000d",
      "currency=USD"},
     "google admob",
     0.25},
    {"AbsentNamesStayEmptyNotUnknown",
     NoNames(),
     {"ad_platform=AppLovin", "ad_source=", "ad_unit_name=", "ad_format=", "value=0.500000d", "currency=USD"},
     "",
     0.5},
};

INSTANTIATE_TEST_SUITE_P(MediationRevenue, ValuesAsReported, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MediationRevenue, ARefusedEventStillLeavesTheAttributionRecord) {
  MediationAds a;
  StartAll(a);
  // Armed before the impression is fired, so that the refusal hits "ad_impression" itself. The
  // record must still go out, and exactly one warning must carry the platform's reason.
  a.s.analytics().FailNextEvent("quota");
  a.s.mediation().FireRevenuePaid(Format::Rewarded, "u", Impression("u", "REWARDED", "Net", 0.01));
  a.Deliver();
  EXPECT_THAT(a.s.analytics().Events(), IsEmpty());
  EXPECT_EQ(a.s.attribution().Records().size(), 1u);
  std::vector<std::string> warnings;
  for (const auto& e : a.log->Entries())
    if (e.level == engine::LogLevel::Warning) warnings.push_back(e.message);
  EXPECT_THAT(warnings, ElementsAre("Ad revenue: the analytics platform refused \"ad_impression\": quota"));
}

TEST(MediationRevenue, OneHandlerPerFormatAfterTwoStartedNotifications) {
  MediationAds a;
  StartAll(a);
  a.s.mediation().FireStarted();
  a.Deliver();
  services::MediationNetwork& n = a.s.mediation();
  // Zero handlers would lose a format's revenue and two would report it twice, so the count must
  // be exactly one for each format after the second notification.
  for (services::MediationAdEvents* e : {&n.banner, &n.mrec, &n.interstitial, &n.rewarded, &n.appOpen})
    EXPECT_EQ(e->revenuePaid.Count(), 1u);
  a.s.mediation().FireRevenuePaid(Format::Banner, "u", Impression("u", "BANNER", "Net", 0.01));
  a.Deliver();
  EXPECT_EQ(a.s.analytics().Events().size(), 1u);
}

TEST(MediationRevenue, FormatsNotSetUpReportNothing) {
  MediationAds a;
  // No switch is on, and banner and app open are flagged for the other network, so neither may get
  // a handler on the mediation side. MRec still gets one, which shows that its handler does not
  // depend on "AdMrec".
  a.Start({}, [](Ads_Manager& m) {
    m.isAdmobBanner = true;
    m.isAdmobAppOpen = true;
  });
  services::MediationNetwork& n = a.s.mediation();
  EXPECT_EQ(n.banner.revenuePaid.Count(), 0u);
  EXPECT_EQ(n.appOpen.revenuePaid.Count(), 0u);
  EXPECT_EQ(n.mrec.revenuePaid.Count(), 1u);
}

}  // namespace
