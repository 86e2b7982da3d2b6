#pragma once
// AnalyticsSdk: the analytics platform. A dependency check (which the platform may repair)
// whose completion carries a status or an error; collection switch; the default app; events
// by name alone or with named string and double parameters, in the order given.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

/// @brief Whether analytics can run on this device, or why not.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
[[nodiscard]] std::string_view DependencyStatusName(DependencyStatus status);

/// @brief The check's outcome: a status, or failed with an error message.
struct DependencyCheckResult {
  bool failed = false;
  std::string error;  // when failed
  DependencyStatus status = DependencyStatus::UnavailableOther;
};

/// @brief One event parameter: a string or a double.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class AnalyticsSdk {
 public:
  using DependencyCallback = std::function<void(const DependencyCheckResult&)>;
  virtual ~AnalyticsSdk() = default;

  /// @brief Checks (and fixes) what the platform needs; `done` runs on the main loop.
  virtual void CheckAndFixDependencies(DependencyCallback done) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  /// @brief Obtains the platform's default app object, which brings the platform up.
  virtual void BringUpDefaultApp() = 0;
  /// @brief Throws ServiceError when the platform refuses the event.
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace services
