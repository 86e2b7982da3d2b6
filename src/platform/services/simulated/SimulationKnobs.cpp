// Reading the simulated services' knobs from the build settings, with ranges checked.
// Depends on the engine's settings and log.
#include "platform/services/simulated/SimulationKnobs.h"

#include <fmt/format.h>

#include <array>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/services/simulated/RemoteAddress.h"

namespace services {

namespace {

constexpr double kLongestDelay = 60.0;
constexpr int kLongestTimeoutMs = 60000;
constexpr int kLargestDocument = 16 << 20;

constexpr std::array kStatuses = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};

// The typed getters report wrong types; this adds the ranges, in the same words.
class KnobReader {
 public:
  KnobReader(const engine::Settings& settings, engine::Log& log) : s_(settings), log_(log) {}

  double Seconds(const std::string& key, double def) {
    const float v = s_.GetFloat(key, static_cast<float>(def));
    if (v >= 0.f && v <= kLongestDelay) return v;
    Bad(key, fmt::format("a number of seconds from 0 to {}", kLongestDelay), fmt::format("{}", v));
    return def;
  }
  int IntIn(const std::string& key, int def, int lo, int hi) {
    const int v = s_.GetInt(key, def);
    if (v >= lo && v <= hi) return v;
    Bad(key, fmt::format("an integer from {} to {}", lo, hi), std::to_string(v));
    return def;
  }
  DelayRange Range(const std::string& prefix, DelayRange def) {
    DelayRange r{Seconds(prefix + "MinSeconds", def.minSeconds), Seconds(prefix + "MaxSeconds", def.maxSeconds)};
    if (r.maxSeconds >= r.minSeconds) return r;
    Bad(prefix + "MaxSeconds", fmt::format("at least {}MinSeconds ({})", prefix, r.minSeconds),
        fmt::format("{}", r.maxSeconds));
    return {r.minSeconds, r.minSeconds};
  }
  DependencyStatus Status(const std::string& key, DependencyStatus def) {
    const std::string name = s_.GetString(key, std::string(DependencyStatusName(def)));
    for (DependencyStatus st : kStatuses)
      if (DependencyStatusName(st) == name) return st;
    Bad(key, "a dependency status name (Available, UnavailableMissing, ...)", "'" + name + "'");
    return def;
  }
  std::vector<AdapterKnob> Adapters(const std::string& key, std::vector<AdapterKnob> def) {
    if (!s_.Has(key)) return def;
    std::vector<AdapterKnob> out;
    std::set<std::string> seen;
    const std::size_t n = s_.Count(key);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string at = fmt::format("{}.{}", key, i);
      AdapterKnob a{s_.GetString(at + ".className"), s_.GetBool(at + ".ready", true),
                    s_.GetString(at + ".description")};
      if (a.className.empty()) {
        Bad(at + ".className", "the adapter's class name", "none");
        continue;
      }
      if (!seen.insert(a.className).second) {
        Bad(at + ".className", "a class name not given before", "'" + a.className + "' again");
        continue;
      }
      if (a.description.empty()) a.description = a.ready ? "Ready" : "Not ready";
      out.push_back(std::move(a));
    }
    return out;
  }
  void Bad(const std::string& key, const std::string& expected, const std::string& found) {
    log_.Error(fmt::format("settings: {}: {}: expected {}, found {}", s_.File().empty() ? "(no file)" : s_.File(), key,
                           expected, found));
  }

 private:
  const engine::Settings& s_;
  engine::Log& log_;
};

}  // namespace

std::vector<AdapterKnob> SimulationKnobs::DefaultAdapters() {
  return {
      {"services.direct.mediation.BrightlineAdapter", true, "Ready"},
      {"services.direct.mediation.KestrelAdapter", true, "Ready"},
      {"services.direct.mediation.NorthwindAdapter", false, "Adapter timed out"},
  };
}

RemoteConfigKnobs ReadRemoteConfigKnobs(const engine::Settings& settings, engine::Log& log) {
  KnobReader r(settings, log);
  RemoteConfigKnobs k;
  k.url = settings.GetString("remoteConfig.url");
  if (!k.url.empty()) {
    if (RemoteAddressCheck check = ParseRemoteAddress(k.url); !check.address) {
      r.Bad("remoteConfig.url", "an http address", "one that " + check.problem + " (nothing is fetched)");
      k.url.clear();
    }
  }
  k.timeoutMs = r.IntIn("remoteConfig.timeoutMs", k.timeoutMs, 1, kLongestTimeoutMs);
  k.maxBytes = static_cast<std::size_t>(
      r.IntIn("remoteConfig.maxBytes", static_cast<int>(k.maxBytes), 2, kLargestDocument));
  k.headlessDelaySeconds = r.Seconds("remoteConfig.headlessDelaySeconds", k.headlessDelaySeconds);
  return k;
}

SimulationKnobs ReadSimulationKnobs(const engine::Settings& settings, engine::Log& log) {
  KnobReader r(settings, log);
  SimulationKnobs k;
  k.seed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.IntIn("simulation.seed", 0, 0, 2147483647)));
  k.initializerDelaySeconds = r.Seconds("simulation.initializer.delaySeconds", k.initializerDelaySeconds);
  k.initializerFailure = settings.GetString("simulation.initializer.failure");
  k.analyticsCheckDelaySeconds = r.Seconds("simulation.analytics.checkDelaySeconds", k.analyticsCheckDelaySeconds);
  k.analyticsStatus = r.Status("simulation.analytics.dependencyStatus", k.analyticsStatus);
  k.mediationStart = r.Range("simulation.mediation.startDelay", k.mediationStart);
  k.directStart = r.Range("simulation.direct.startDelay", k.directStart);
  k.directOwnAdapterReady = settings.GetBool("simulation.direct.ownAdapterReady", k.directOwnAdapterReady);
  k.directAdapters = r.Adapters("simulation.direct.adapters", std::move(k.directAdapters));
  return k;
}

}  // namespace services
