// The remote-configuration client: requests, the worker's fetch, the cache fallback and the
// values in use. Depends on the service channel and timeline, the HTTP fetch, the document
// checks and the cache file.
#include "platform/services/simulated/HttpRemoteConfigClient.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/services/simulated/HttpDocumentFetch.h"
#include "platform/services/simulated/WorkerOutcome.h"

namespace services {

namespace {

// Beyond the fetch's own limit, how long a headless frame waits for a worker stuck where the
// limit cannot reach (a name lookup) before the fetch counts as failed.
constexpr std::chrono::milliseconds kWaitSlack{1000};

using FetchResult = HttpRemoteConfigClient::FetchResult;

// Runs on the worker thread, so it gets all it needs as arguments and touches no member of the
// client. The first step that fails ends the fetch with its problem, prefixed by the address; a
// cache failure is reported beside the good values and does not discard them.
FetchResult RunFetch(const RemoteAddress& address, const HttpFetchLimits& limits,
                     const std::vector<RemoteConfigKey>& keys, const RemoteConfigCache& cache,
                     const WorkerOutcome<FetchResult>& outcome, std::stop_token stop) {
  HttpFetchResult fetched = FetchHttpDocument(address, limits, stop);
  if (!fetched.ok()) return {std::nullopt, address.ForLog() + ": " + fetched.problem, {}};
  RemoteConfigDocumentCheck check = ReadRemoteConfigDocument(fetched.body, keys);
  if (!check.values) return {std::nullopt, address.ForLog() + ": " + check.problem, {}};
  // A document that comes after the game gave up on it is not stored either.
  std::string cacheProblem = outcome.Abandoned() ? std::string() : cache.Store(fetched.body);
  return {std::move(check.values), {}, std::move(cacheProblem)};
}

}  // namespace

HttpRemoteConfigClient::HttpRemoteConfigClient(const SimulationContext& context)
    : channel_("remoteConfig", context.poster, context.log),
      timeline_(context.poster, *context.clock),
      engineLog_(context.engineLog),
      knobs_(context.remoteConfig),
      online_(context.online),
      cache_(std::make_shared<RemoteConfigCache>(context.dataDir, context.remoteConfig.maxBytes)) {
  if (!knobs_.url.empty()) address_ = ParseRemoteAddress(knobs_.url).address;
}

HttpRemoteConfigClient::~HttpRemoteConfigClient() = default;

void HttpRemoteConfigClient::LoadCacheOnce() {
  if (cacheLoaded_) return;
  // Set before loading, so a missing or rejected cache file is not tried again on later fetches.
  cacheLoaded_ = true;
  // Done at the first fetch and not in the constructor, because the document is checked against
  // keys_, which SetKnownKeys fills after construction.
  RemoteConfigCache::Loaded loaded = cache_->Load(keys_);
  if (loaded.document.values) {
    std::lock_guard lock(goodMutex_);
    lastGood_ = std::move(loaded.document.values);
  } else if (!loaded.missing && engineLog_) {
    engineLog_->Warning(fmt::format("remote config: cache {}: {}; it is not used", cache_->File().string(),
                                    loaded.document.problem));
  }
}

// Each branch below ends in setting the outcome, so a request that never reaches the network
// completes through the same HandOver and Conclude as a real one.
void HttpRemoteConfigClient::FetchConfigs(const UserAttributes&, const AppAttributes&) {
  channel_.Called("FetchConfigs " + (address_ ? address_->ForLog() : std::string("(no address: nothing is fetched)")));
  LoadCacheOnce();
  // Shared between the hand-over and the worker's job, since either may be the last to need it.
  auto outcome = std::make_shared<WorkerOutcome<FetchResult>>();
  const HttpFetchLimits limits{std::chrono::milliseconds(knobs_.timeoutMs), knobs_.maxBytes};
  // With timeoutMs at 3000 the wait limit passed here is 4000 ms, while the fallback text still
  // names the 3000 ms the fetch was given.
  HandOver<FetchResult>(
      outcome, timeline_, OutcomeTiming{knobs_.headlessDelaySeconds, limits.timeout + kWaitSlack},
      [limits] {
        return FetchResult{std::nullopt, fmt::format("no answer within {} ms", limits.timeout.count()), {}};
      },
      [this](FetchResult r) { Conclude(std::move(r)); });
  if (!address_) {
    // The final false marks a fetch that was not attempted, which Conclude logs as information and
    // not as a warning.
    outcome->Set({std::nullopt, "no remote address is set", {}, false});
  } else if (online_ && !online_()) {
    outcome->Set({std::nullopt, "the network is not reachable", {}, false});
  } else {
    // The job holds its own copies of the address, limits and keys, so a later SetKnownKeys on the
    // main loop cannot race with it.
    worker_.Post([outcome, address = *address_, limits, keys = keys_, cache = cache_](std::stop_token stop) {
      outcome->Set(RunFetch(address, limits, keys, *cache, *outcome, stop));
    });
  }
}

// Picks the source in order: the fetched document, then the last good one, then nothing, which
// leaves the callers' defaults. lastGood_ changes here at once, but values_ only when the delivery
// runs.
void HttpRemoteConfigClient::Conclude(FetchResult result) {
  ConfigOrigin origin = ConfigOrigin::Default;
  RemoteConfigValues use;
  {
    std::lock_guard lock(goodMutex_);
    if (result.values) {
      // Copied before the move below empties the result; lastGood_ and the values in use are
      // separate copies.
      lastGood_ = *result.values;
      origin = ConfigOrigin::Remote;
      use = std::move(*result.values);
    } else if (lastGood_) {
      origin = ConfigOrigin::Cached;
      use = *lastGood_;
    }
  }
  // Cached values still report Failed: the status tells whether this fetch worked, the origin
  // where the values came from.
  const ConfigRequestStatus status = origin == ConfigOrigin::Remote ? ConfigRequestStatus::Success
                                                                    : ConfigRequestStatus::Failed;
  std::string line = fmt::format("fetchCompleted {} {}", ConfigOriginName(origin), ConfigRequestStatusName(status));
  if (!result.problem.empty()) line += ": " + result.problem;
  // The getters read values_ without a lock, so it may change only on the main loop. This method
  // can run on the worker, hence the results travel inside the closure.
  channel_.Deliver(std::move(line), [this, origin, status, use = std::move(use), problem = std::move(result.problem),
                                     cacheProblem = std::move(result.cacheProblem), asked = result.asked]() mutable {
    // Replaced before fetchCompleted fires, so handlers that read values already see the new ones.
    values_ = std::move(use);
    // A fetch that failed is a warning; one that was never asked for is how the run is set up.
    if (engineLog_ && !problem.empty()) {
      const std::string text =
          fmt::format("remote config: nothing fetched: {}; using the {} values", problem, ConfigOriginName(origin));
      asked ? engineLog_->Warning(text) : engineLog_->Info(text);
    }
    if (engineLog_ && !cacheProblem.empty())
      engineLog_->Warning("remote config: the fetched document could not be cached: " + cacheProblem);
    fetchCompleted.Fire(ConfigResponse{origin, status});
  });
}

// The pointer refers into values_ and is good only until a later delivery replaces the map.
const RemoteConfigValue* HttpRemoteConfigClient::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool HttpRemoteConfigClient::GetBool(const std::string& key, bool defaultValue) {
  const RemoteConfigValue* v = Find(key);
  // A value of another type counts as absent, so the caller gets its default and no conversion is
  // made.
  const bool* b = v ? std::get_if<bool>(v) : nullptr;
  const bool out = b ? *b : defaultValue;
  channel_.Called(fmt::format("GetBool {} {} -> {}", key, defaultValue, out));
  return out;
}

float HttpRemoteConfigClient::GetFloat(const std::string& key, float defaultValue) {
  const RemoteConfigValue* v = Find(key);
  const double* d = v ? std::get_if<double>(v) : nullptr;
  // Casting a double outside float's range is undefined behaviour, so such values give the
  // default: 1e39 exceeds the maximum of about 3.4e38 and is refused, as is -1e39 through abs. NaN
  // fails the comparison and also ends in the default.
  const bool fits = d && std::abs(*d) <= static_cast<double>(std::numeric_limits<float>::max());
  const float out = fits ? static_cast<float>(*d) : defaultValue;
  channel_.Called(fmt::format("GetFloat {} {} -> {}", key, defaultValue, out));
  return out;
}

std::string HttpRemoteConfigClient::GetString(const std::string& key, const std::string& defaultValue) {
  const RemoteConfigValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  std::string out = s ? *s : defaultValue;
  channel_.Called(fmt::format("GetString {} {} -> {}", key, defaultValue, out));
  return out;
}

}  // namespace services
