// Simulated analytics platform: the dependency check on a worker thread, events into a
// JSON-lines file. Depends on the service channel and timeline, the worker and the file.
#include "platform/services/simulated/SimulatedAnalyticsSdk.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/services/ServiceText.h"
#include "platform/services/simulated/WorkerOutcome.h"

namespace services {

namespace {
// Past the knob's delay, how long a headless frame waits for the check to finish.
constexpr std::chrono::milliseconds kCheckWait{2000};
}  // namespace

// The events file has shared ownership because the worker's job holds a reference of its own.
// Without a data folder the path is empty: opening and appending then succeed without doing
// anything, so the check still reports the configured status.
SimulatedAnalyticsSdk::SimulatedAnalyticsSdk(const SimulationContext& context)
    : channel_("analytics", context.poster, context.log),
      timeline_(context.poster, *context.clock),
      engineLog_(context.engineLog),
      checkDelaySeconds_(context.knobs.analyticsCheckDelaySeconds),
      status_(context.knobs.analyticsStatus),
      events_(std::make_shared<JsonLinesFile>(context.dataDir.empty() ? std::filesystem::path()
                                                                      : context.dataDir / kFileName)) {}

SimulatedAnalyticsSdk::~SimulatedAnalyticsSdk() = default;

// The worker's job and the completion meet in one shared outcome: the job sets it, and HandOver
// receives it with the timeline, the delay and a fallback result that reports a timeout.
void SimulatedAnalyticsSdk::CheckAndFixDependencies(DependencyCallback done) {
  channel_.Called("CheckAndFixDependencies");
  auto outcome = std::make_shared<WorkerOutcome<DependencyCheckResult>>();
  HandOver<DependencyCheckResult>(
      outcome, timeline_, OutcomeTiming{checkDelaySeconds_, kCheckWait},
      [] { return DependencyCheckResult{true, "the check did not finish in time", DependencyStatus::UnavailableOther}; },
      [this, done = std::move(done)](DependencyCheckResult r) {
        std::string line = r.failed ? "dependencyCheck failed: " + r.error
                                    : "dependencyCheck " + std::string(DependencyStatusName(r.status));
        // The channel gets its line even when the caller passed no callback; only the call itself
        // is skipped.
        channel_.Deliver(std::move(line), [done, r] {
          if (done) done(r);
        });
      });
  // The job captures copies and not `this`, so it touches no member from the worker thread.
  // Opening the file takes the file's own lock, so an event logged meanwhile is fine.
  worker_.Post([outcome, events = events_, status = status_](std::stop_token) {
    const std::string problem = events->Open();
    // A file that cannot be opened overrides the configured status.
    outcome->Set(problem.empty() ? DependencyCheckResult{false, {}, status}
                                 : DependencyCheckResult{true, problem, DependencyStatus::UnavailableOther});
  });
}

// The flag only gates Keep: with collection off, events are still announced on the channel but not
// written.
void SimulatedAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
  channel_.Called(fmt::format("SetAnalyticsCollectionEnabled {}", enabled));
  collecting_ = enabled;
}

void SimulatedAnalyticsSdk::BringUpDefaultApp() { channel_.Called("BringUpDefaultApp"); }

void SimulatedAnalyticsSdk::LogEvent(const std::string& name) {
  channel_.Called("LogEvent " + name);
  Keep(name, {});
}

void SimulatedAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  channel_.Called(fmt::format("LogEvent {} {}", name, Describe(parameters)));
  Keep(name, parameters);
}

// Writes on the caller's thread. Append opens the file when needed, so events do not have to wait
// for the dependency check.
void SimulatedAnalyticsSdk::Keep(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!collecting_) return;
  std::vector<JsonLineParam> params;
  params.reserve(parameters.size());
  for (const auto& p : parameters) {
    // Parameters come out as kind "string" or "double". std::get throws for any other alternative,
    // so a new type in AnalyticsParameter needs its own branch here.
    if (const auto* s = std::get_if<std::string>(&p.value))
      params.push_back({p.name, *s});
    else
      params.push_back({p.name, std::get<double>(p.value)});
  }
  // A failed event is not queued for another try; the next one attempts the file afresh.
  if (std::string problem = events_->Append(name, params); !problem.empty() && engineLog_)
    engineLog_->Warning("analytics: event " + name + " not kept: " + problem);
}

}  // namespace services
