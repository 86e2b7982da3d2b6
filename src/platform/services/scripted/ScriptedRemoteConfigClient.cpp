// Scripted remote-configuration client (tests).
#include "platform/services/scripted/ScriptedRemoteConfigClient.h"

#include <fmt/format.h>

#include "platform/services/ServiceError.h"

namespace services {

// Serves remote-config reads from a map the test fills, logging each read with its default and
// answer. A fetch request only records itself and, when a failure is armed, throws it. No
// completion follows on its own, so the test must call FireFetchCompleted. Values are independent
// of fetches: one set by SetValue is seen by the very next read.
void ScriptedRemoteConfigClient::FetchConfigs(const UserAttributes&, const AppAttributes&) {
  core_->Record("FetchConfigs");
  if (failNextFetch_) {
    std::string message = std::move(*failNextFetch_);
    // Moving the string out leaves the optional engaged, so without this reset the following fetch
    // would throw as well.
    failNextFetch_.reset();
    throw ServiceError(message);
  }
}

bool ScriptedRemoteConfigClient::GetBool(const std::string& key, bool defaultValue) {
  auto it = values_.find(key);
  const bool* v = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
  const bool out = v ? *v : defaultValue;
  core_->Record(fmt::format("GetBool {} {} -> {}", key, defaultValue, out));
  return out;
}

float ScriptedRemoteConfigClient::GetFloat(const std::string& key, float defaultValue) {
  auto it = values_.find(key);
  // Only a stored double matches; a bool or string under this key gives the default, as a missing
  // key does.
  const double* v = it == values_.end() ? nullptr : std::get_if<double>(&it->second);
  const float out = v ? static_cast<float>(*v) : defaultValue;
  core_->Record(fmt::format("GetFloat {} {} -> {}", key, defaultValue, out));
  return out;
}

std::string ScriptedRemoteConfigClient::GetString(const std::string& key, const std::string& defaultValue) {
  auto it = values_.find(key);
  const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  std::string out = v ? *v : defaultValue;
  core_->Record(fmt::format("GetString {} {} -> {}", key, defaultValue, out));
  return out;
}

void ScriptedRemoteConfigClient::FireFetchCompleted(ConfigOrigin origin, ConfigRequestStatus status) {
  const ConfigResponse response{origin, status};
  core_->channel.Deliver(
      fmt::format("fetchCompleted {} {}", ConfigOriginName(origin), ConfigRequestStatusName(status)),
      [this, response] { fetchCompleted.Fire(response); });
}

}  // namespace services
