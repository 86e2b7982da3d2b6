#pragma once
// Simulated analytics platform. The dependency check runs on a worker thread (it makes sure
// the data folder can hold analytics.jsonl) and reports simulation.analytics.dependencyStatus,
// or fails with what went wrong; its completion reaches the game through the main loop (in
// headless runs at simulation.analytics.checkDelaySeconds after the request). While
// collection is on (the default), every event is appended to analytics.jsonl as one line
// with its parameters in the order given; a file that cannot be written is a warning in the
// engine's log, never the game's problem.

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/ServiceChannel.h"
#include "platform/services/simulated/JsonLinesFile.h"
#include "platform/services/simulated/ServiceTimeline.h"
#include "platform/services/simulated/SimulationContext.h"
#include "platform/services/simulated/WorkerThread.h"

namespace services {

class SimulatedAnalyticsSdk final : public AnalyticsSdk {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit SimulatedAnalyticsSdk(const SimulationContext& context);
  ~SimulatedAnalyticsSdk() override;

  void CheckAndFixDependencies(DependencyCallback done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void BringUpDefaultApp() override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

 private:
  void Keep(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

  ServiceChannel channel_;
  ServiceTimeline timeline_;
  engine::Log* engineLog_;
  double checkDelaySeconds_;
  DependencyStatus status_;
  std::shared_ptr<JsonLinesFile> events_;
  bool collecting_ = true;
  WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace services
