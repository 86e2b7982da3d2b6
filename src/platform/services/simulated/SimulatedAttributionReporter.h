#pragma once
// Simulated attribution reporter: every ad-revenue record is appended to attribution.jsonl
// as one line ("ad_revenue" with the network, the mediation network's number, the revenue,
// the currency, then the extra parameters in the order given). A file that cannot be written
// is a warning in the engine's log.

#include <memory>

#include "platform/services/AttributionReporter.h"
#include "platform/services/ServiceChannel.h"
#include "platform/services/simulated/JsonLinesFile.h"
#include "platform/services/simulated/SimulationContext.h"

namespace services {

class SimulatedAttributionReporter final : public AttributionReporter {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";
  static constexpr const char* kEventName = "ad_revenue";

  explicit SimulatedAttributionReporter(const SimulationContext& context);

  void LogAdRevenue(const AdRevenueRecord& record) override;

 private:
  ServiceChannel channel_;
  engine::Log* engineLog_;
  JsonLinesFile records_;
};

}  // namespace services
