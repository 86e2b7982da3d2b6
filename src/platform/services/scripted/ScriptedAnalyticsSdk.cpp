// Scripted analytics platform (tests).
#include "platform/services/scripted/ScriptedAnalyticsSdk.h"

#include <fmt/format.h>

#include "platform/services/ServiceError.h"
#include "platform/services/ServiceText.h"

namespace services {

// Records each call, then queues dependency callbacks and keeps events until the test acts. Finish
// answers the checks in the order they were made, through the channel, so a callback runs later on
// the main loop and not inside the test's call.
void ScriptedAnalyticsSdk::CheckAndFixDependencies(DependencyCallback done) {
  core_->Record("CheckAndFixDependencies");
  pending_.push_back(std::move(done));
}

void ScriptedAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
  core_->Record(fmt::format("SetAnalyticsCollectionEnabled {}", enabled));
}

void ScriptedAnalyticsSdk::BringUpDefaultApp() { core_->Record("BringUpDefaultApp"); }

void ScriptedAnalyticsSdk::LogEvent(const std::string& name) {
  core_->Record("LogEvent " + name);
  // Recording comes first, so an event that Keep refuses still appears among the calls.
  Keep({name, {}});
}

void ScriptedAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  core_->Record(fmt::format("LogEvent {} {}", name, Describe(parameters)));
  Keep({name, parameters});
}

void ScriptedAnalyticsSdk::Keep(LoggedEvent event) {
  if (failNextEvent_) {
    std::string message = std::move(*failNextEvent_);
    // Cleared before the throw, so only one event fails and the next is kept.
    failNextEvent_.reset();
    throw ServiceError(message);
  }
  events_.push_back(std::move(event));
}

bool ScriptedAnalyticsSdk::CompleteDependencyCheck(DependencyStatus status) {
  return Finish({false, {}, status});
}

bool ScriptedAnalyticsSdk::FailDependencyCheck(std::string error) {
  return Finish({true, std::move(error), DependencyStatus::UnavailableOther});
}

bool ScriptedAnalyticsSdk::Finish(DependencyCheckResult result) {
  if (pending_.empty()) return false;
  DependencyCallback done = std::move(pending_.front());
  // The check leaves the queue even if Deliver then returns false because the engine is gone.
  pending_.pop_front();
  std::string line = result.failed ? "dependencyCheck failed " + result.error
                                   : "dependencyCheck " + std::string(DependencyStatusName(result.status));
  return core_->channel.Deliver(std::move(line), [done = std::move(done), result] {
    // An empty callback is allowed; its notification line is still logged.
    if (done) done(result);
  });
}

}  // namespace services
