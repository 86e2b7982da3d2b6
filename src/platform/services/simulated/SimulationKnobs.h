#pragma once
// The knobs of the simulated services and of the remote-configuration client, read once from
// the build settings. A value out of its range is logged as an error naming the file and the
// key, and its default is used.
//
//   remoteConfig.url                        "" = no fetch; http:// or https://
//   remoteConfig.timeoutMs                  real-time limit of one fetch (1..60000)
//   remoteConfig.maxBytes                   largest document accepted (2..16 MiB)
//   remoteConfig.headlessDelaySeconds       frame-time runs: completion this long after the request
//   simulation.seed                         mixed with --seed into every service's stream
//   simulation.initializer.delaySeconds     services initialiser start-up
//   simulation.initializer.failure          non-empty: start-up fails with this message
//   simulation.analytics.checkDelaySeconds  frame-time runs: dependency check completion delay
//   simulation.analytics.dependencyStatus   what the check reports ("Available", "UnavailableMissing", ...)
//   simulation.mediation.startDelayMinSeconds / startDelayMaxSeconds   start-up, drawn per start
//   simulation.direct.startDelayMinSeconds / startDelayMaxSeconds      start-up, drawn per start
//   simulation.direct.ownAdapterReady       the network's own adapter reports ready
//   simulation.direct.adapters              [{"className", "ready", "description"}], in map order

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/AnalyticsSdk.h"

namespace engine {
class Log;
class Settings;
}  // namespace engine

namespace services {

struct DelayRange {
  double minSeconds = 0.0;
  double maxSeconds = 0.0;
};

/// @brief One mediation adapter in the direct network's start-up map.
struct AdapterKnob {
  std::string className;
  bool ready = true;
  std::string description;
};

struct RemoteConfigKnobs {
  std::string url;
  int timeoutMs = 3000;
  std::size_t maxBytes = std::size_t{64} << 10;
  double headlessDelaySeconds = 0.5;
};

struct SimulationKnobs {
  std::uint64_t seed = 0;
  double initializerDelaySeconds = 0.25;
  std::string initializerFailure;
  double analyticsCheckDelaySeconds = 0.2;
  DependencyStatus analyticsStatus = DependencyStatus::Available;
  DelayRange mediationStart{0.75, 1.25};
  DelayRange directStart{1.5, 2.0};
  bool directOwnAdapterReady = true;
  std::vector<AdapterKnob> directAdapters = DefaultAdapters();

  [[nodiscard]] static std::vector<AdapterKnob> DefaultAdapters();
};

[[nodiscard]] RemoteConfigKnobs ReadRemoteConfigKnobs(const engine::Settings& settings, engine::Log& log);
[[nodiscard]] SimulationKnobs ReadSimulationKnobs(const engine::Settings& settings, engine::Log& log);

}  // namespace services
