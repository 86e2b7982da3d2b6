#pragma once
// RemoteConfigClient: the remote-configuration service. The game subscribes to the
// fetch-completed notification, requests a fetch, and reads the application configuration by
// key with a default for a missing key (or a value of another type).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/Event.h"

namespace services {

/// @brief Attributes sent with a fetch; the game sends none.
struct UserAttributes {};
struct AppAttributes {};

/// @brief Where the values now in use came from.
enum class ConfigOrigin : std::int32_t { Default = 0, Cached = 1, Remote = 2 };
[[nodiscard]] std::string_view ConfigOriginName(ConfigOrigin origin);

enum class ConfigRequestStatus : std::int32_t { Pending = 0, Success = 1, Failed = 2 };
[[nodiscard]] std::string_view ConfigRequestStatusName(ConfigRequestStatus status);

/// @brief Handed over with the fetch-completed notification.
struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
  ConfigRequestStatus status = ConfigRequestStatus::Pending;
};

class RemoteConfigClient {
 public:
  virtual ~RemoteConfigClient() = default;

  /// @brief Requests a fetch; `fetchCompleted` fires when it ends (remote, cached or default
  /// values). Throws ServiceError when the request cannot be made at all.
  virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app) = 0;

  /// @brief The values in use. Only booleans count as booleans, any number as a float.
  [[nodiscard]] virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  [[nodiscard]] virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  [[nodiscard]] virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;

  Event<const ConfigResponse&> fetchCompleted;
};

}  // namespace services
