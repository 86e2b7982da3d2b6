// Simulated attribution reporter: revenue records into a JSON-lines file.
#include "platform/services/simulated/SimulatedAttributionReporter.h"

#include "platform/engine/Log.h"
#include "platform/services/ServiceText.h"

namespace services {

// Turns each ad-revenue record into one JSON line and appends it on the caller's thread, after
// announcing the call on the channel. The file is opened by the first record; without a data
// folder the path is empty and nothing is written.
SimulatedAttributionReporter::SimulatedAttributionReporter(const SimulationContext& context)
    : channel_("attribution", context.poster, context.log),
      engineLog_(context.engineLog),
      records_(context.dataDir.empty() ? std::filesystem::path() : context.dataDir / kFileName) {}

void SimulatedAttributionReporter::LogAdRevenue(const AdRevenueRecord& record) {
  channel_.Called("LogAdRevenue " + Describe(record));
  std::vector<JsonLineParam> params{
      {"monetizationNetwork", record.monetizationNetwork},
      {"mediationNetwork", static_cast<long long>(record.mediationNetwork)},
      {"revenue", record.revenue},
      {"currency", record.currency},
  };
  // A name that repeats one above becomes a second entry, since the parameters form a list.
  for (const auto& [name, value] : record.additionalParameters) params.push_back({name, value});
  if (std::string problem = records_.Append(kEventName, params); !problem.empty() && engineLog_)
    engineLog_->Warning("attribution: record not kept: " + problem);
}

}  // namespace services
