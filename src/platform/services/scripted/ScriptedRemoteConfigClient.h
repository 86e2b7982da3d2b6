#pragma once
// Scripted remote-configuration client: the test sets the values the client serves, fires
// fetch-completed with an origin, and can make the next fetch request raise an error. Every
// read is recorded with its key, default and answer.

#include <map>
#include <optional>
#include <variant>

#include "platform/services/RemoteConfigClient.h"
#include "platform/services/scripted/ScriptedService.h"

namespace services {

class ScriptedRemoteConfigClient final : public RemoteConfigClient, public ScriptedService {
 public:
  using Value = std::variant<bool, double, std::string>;

  ScriptedRemoteConfigClient(engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : ScriptedService("remoteConfig", std::move(poster), std::move(log)) {}

  void FetchConfigs(const UserAttributes& user, const AppAttributes& app) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;

  void SetValue(const std::string& key, Value value) { values_[key] = std::move(value); }
  void ClearValues() { values_.clear(); }
  /// @brief Delivers fetch-completed (next frame).
  void FireFetchCompleted(ConfigOrigin origin, ConfigRequestStatus status = ConfigRequestStatus::Success);
  /// @brief The next FetchConfigs raises ServiceError(message).
  void FailNextFetch(std::string message) { failNextFetch_ = std::move(message); }

 private:
  std::map<std::string, Value> values_;
  std::optional<std::string> failNextFetch_;
};

}  // namespace services
