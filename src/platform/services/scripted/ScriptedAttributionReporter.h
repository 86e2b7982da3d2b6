/*
 * Stands in for the attribution service by turning each reported ad revenue into a readable call
 * line and a stored copy, so a test can check either the order of calls or the exact field values.
 */
#pragma once
// Scripted attribution reporter: records every ad-revenue record.

#include "platform/services/AttributionReporter.h"
#include "platform/services/scripted/ScriptedService.h"

namespace services {

class ScriptedAttributionReporter final : public AttributionReporter, public ScriptedService {
 public:
  ScriptedAttributionReporter(engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : ScriptedService("attribution", std::move(poster), std::move(log)) {}

  void LogAdRevenue(const AdRevenueRecord& record) override;
  [[nodiscard]] const std::vector<AdRevenueRecord>& Records() const { return records_; }

 private:
  std::vector<AdRevenueRecord> records_;
};

}  // namespace services
