#pragma once
// Readable one-line texts of the services' records, for service-log lines and the scripted
// stand-ins' call records. Absent fields read "-".

#include <string>
#include <vector>

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/AttributionReporter.h"
#include "platform/services/DirectTypes.h"
#include "platform/services/MediationTypes.h"

namespace services {

/// @brief "unit=.. format=.. network=.. revenue=0.0125".
[[nodiscard]] std::string Describe(const MediationAdInfo& info);
/// @brief "NoFill (no ad to show)".
[[nodiscard]] std::string Describe(const MediationErrorInfo& error);
/// @brief "3 'No fill'".
[[nodiscard]] std::string Describe(const DirectAdError& error);
/// @brief "250 USD" (micro-units, then the currency or "-").
[[nodiscard]] std::string Describe(const DirectAdValue& value);
/// @brief "a.MobileAds=Ready(Ready to go), b.Other=NotReady(...)".
[[nodiscard]] std::string Describe(const DirectInitializationStatus& status);
/// @brief "ad_platform=AppLovin value=0.0125", in the order given.
[[nodiscard]] std::string Describe(const std::vector<AnalyticsParameter>& parameters);
/// @brief "network=.. mediation=3 revenue=.. currency=USD ad_unit=..,ad_type=..".
[[nodiscard]] std::string Describe(const AdRevenueRecord& record);

}  // namespace services
