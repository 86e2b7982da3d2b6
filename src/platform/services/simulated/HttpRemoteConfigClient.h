#pragma once
// HttpRemoteConfigClient: the game's remote-configuration client. A fetch asks the address of
// the setting remoteConfig.url (--remote-config overrides; empty: nothing is fetched) over
// HTTP on a worker thread, never in a frame, within remoteConfig.timeoutMs of real time and
// remoteConfig.maxBytes of body. A good document becomes the values in use and the cache; a
// failed fetch (no network, refused, timed out, a status other than 200, empty, too large,
// not a flat JSON object, a known key of the wrong type) changes neither, and the values come
// from the cache when it holds a good document, else the caller's defaults. Every fetch
// completes exactly once, through the main loop: at remoteConfig.headlessDelaySeconds of frame
// time after the request in headless runs (waiting for the worker if need be), as soon as it
// is known on the system clock. Main loop only, except where the worker is mentioned.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/services/RemoteConfigClient.h"
#include "platform/services/RemoteConfigKey.h"
#include "platform/services/ServiceChannel.h"
#include "platform/services/simulated/RemoteAddress.h"
#include "platform/services/simulated/RemoteConfigCache.h"
#include "platform/services/simulated/ServiceTimeline.h"
#include "platform/services/simulated/SimulationContext.h"
#include "platform/services/simulated/WorkerThread.h"

namespace services {

class HttpRemoteConfigClient final : public RemoteConfigClient {
 public:
  explicit HttpRemoteConfigClient(const SimulationContext& context);
  ~HttpRemoteConfigClient() override;

  /// @brief The game's keys with the types it reads them as; set before the first fetch.
  void SetKnownKeys(std::vector<RemoteConfigKey> keys) { keys_ = std::move(keys); }

  void FetchConfigs(const UserAttributes& user, const AppAttributes& app) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;

  /// @brief How one fetch ended, as the worker (or the request itself) found it.
  struct FetchResult {
    std::optional<RemoteConfigValues> values;  // the good document
    std::string problem;                       // why not
    std::string cacheProblem;                  // the good document could not be cached
    bool asked = true;                         // false: nothing was asked (no address, offline)
  };

 private:
  void LoadCacheOnce();
  /// @brief Decides the origin and hands the completion to the main loop (worker or main loop).
  void Conclude(FetchResult result);
  [[nodiscard]] const RemoteConfigValue* Find(const std::string& key) const;

  ServiceChannel channel_;
  ServiceTimeline timeline_;
  engine::Log* engineLog_;
  RemoteConfigKnobs knobs_;
  std::optional<RemoteAddress> address_;
  std::function<bool()> online_;
  std::shared_ptr<const RemoteConfigCache> cache_;
  std::vector<RemoteConfigKey> keys_;
  RemoteConfigValues values_;  // in use
  bool cacheLoaded_ = false;
  // The last good document (cache, then each good fetch): what a failed fetch falls back on.
  // Read by Conclude, which runs on the worker when results are taken as they arrive.
  mutable std::mutex goodMutex_;
  std::optional<RemoteConfigValues> lastGood_;
  WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace services
