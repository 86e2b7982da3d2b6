// Revenue reports of the mediation network's impressions: each paid impression becomes the
// analytics event "ad_impression" and then an ad-revenue record for the attribution service.
// Values go out as the network reported them (an absent text as an empty one). Depends on the
// analytics platform and the attribution reporter.
#include <string>
#include <utility>
#include <vector>

#include "game/ads/Ads_Manager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceError.h"
#include "platform/services/ServiceSet.h"

namespace {
constexpr const char* kImpressionEvent = "ad_impression";
constexpr const char* kPlatform = "AppLovin";
constexpr const char* kDollars = "USD";
}  // namespace

void Ads_Manager::OnAdRevenuePaidEvent(const std::string&, const AdInfo& impressionData) {
  const double revenue = impressionData.revenue;
  const std::string source = impressionData.networkName.value_or("");
  const std::string unit = impressionData.adUnitIdentifier.value_or("");
  const std::string format = impressionData.adFormat.value_or("");
  services::ServiceSet& services = services::ServicesOf(engine());
  const std::vector<services::AnalyticsParameter> parameters = {
      {"ad_platform", kPlatform}, {"ad_source", source}, {"ad_unit_name", unit},
      {"ad_format", format},      {"value", revenue},    {"currency", kDollars}};
  try {
    services.analytics().LogEvent(kImpressionEvent, parameters);
  } catch (const services::ServiceError& e) {
    // A refused event must not cost the attribution record, nor escape into the network's
    // notification.
    engine().log().Warning(std::string("Ad revenue: the analytics platform refused \"ad_impression\": ") + e.what());
  }
  services::AdRevenueRecord record;
  record.monetizationNetwork = source;
  record.mediationNetwork = services::AttributionMediationNetwork::MediationNetwork;
  record.revenue = revenue;
  record.currency = kDollars;
  record.additionalParameters = {{"ad_unit", unit}, {"ad_type", format}};
  services.attribution().LogAdRevenue(record);
}
