#pragma once
// Scripted analytics platform: records every call and keeps the events sent; the test
// completes the dependency check with a status or an error and can make the next event raise.

#include <deque>
#include <optional>

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/scripted/ScriptedService.h"

namespace services {

class ScriptedAnalyticsSdk final : public AnalyticsSdk, public ScriptedService {
 public:
  struct LoggedEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
  };

  ScriptedAnalyticsSdk(engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : ScriptedService("analytics", std::move(poster), std::move(log)) {}

  void CheckAndFixDependencies(DependencyCallback done) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void BringUpDefaultApp() override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

  /// @brief Completes the oldest pending check (next frame); false when none is pending.
  bool CompleteDependencyCheck(DependencyStatus status);
  bool FailDependencyCheck(std::string error);
  [[nodiscard]] std::size_t PendingChecks() const { return pending_.size(); }
  /// @brief The next LogEvent raises ServiceError(message) (the event is not kept).
  void FailNextEvent(std::string message) { failNextEvent_ = std::move(message); }
  [[nodiscard]] const std::vector<LoggedEvent>& Events() const { return events_; }

 private:
  bool Finish(DependencyCheckResult result);
  void Keep(LoggedEvent event);
  std::deque<DependencyCallback> pending_;
  std::vector<LoggedEvent> events_;
  std::optional<std::string> failNextEvent_;
};

}  // namespace services
