#pragma once
// AttributionReporter: the attribution service's ad-revenue reporter. One record per
// impression that earned revenue.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace services {

/// @brief The attribution service's own numbering of mediation networks; 3 is the game's
/// mediation network.
enum class AttributionMediationNetwork : std::int32_t { Unspecified = 0, MediationNetwork = 3 };

struct AdRevenueRecord {
  std::string monetizationNetwork;
  AttributionMediationNetwork mediationNetwork = AttributionMediationNetwork::Unspecified;
  double revenue = 0.0;
  std::string currency;
  /// Kept in the order given ("ad_unit", then "ad_type").
  std::vector<std::pair<std::string, std::string>> additionalParameters;
};

class AttributionReporter {
 public:
  virtual ~AttributionReporter() = default;
  virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace services
