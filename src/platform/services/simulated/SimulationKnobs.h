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
//
// Every ad format of both networks, under simulation.mediation.<format>.* (banner, mrec,
// interstitial, rewarded, appOpen) and simulation.direct.<format>.* (banner, interstitial,
// appOpen); rates are shares from 0 to 1, seconds from 0 to 60:
//   fillRate                                share of loads that get an ad
//   loadLatencyMinSeconds / loadLatencyMaxSeconds   a load completes after a delay drawn from these
//   errorCode                               what a load without an ad reports. Mediation: a code's
//                                           symbolic name ("NoFill", "NetworkTimeout", ...) or
//                                           any integer; direct: an integer (3 is no fill)
//   errorMessage                            direct only: the message of that error
//   clickRate                               share of impressions the viewer clicks
//   displayFailureRate                      share of shows that fail to display (full-screen
//                                           formats; small, default 0)
//   countdownSeconds                        full-screen: until the ad may be closed
//   skipAfterSeconds                        rewarded: the early close ("Skip", grants nothing)
//   refreshSeconds                          banners: a shown banner loads its next ad this
//                                           often, a failed one tries again (0: never)
//   revenue                                 mediation: US dollars per impression (0 to 1)
//   revenuePrecision                        mediation: "exact", "estimated", "publisher_defined"
//                                           or "undisclosed"
//   valueMicros                             direct: paid value per impression, in micro-units
//                                           (0 to 1000000)
//   precision                               direct: "Unknown", "Estimated", "PublisherProvided"
//                                           or "Precise"
// and per network:
//   simulation.mediation.networkName        the network an impression record names
//   simulation.direct.currency              the paid values' currency (three letters)
//   simulation.direct.appOpen.lifetimeHours an app-open ad older than this cannot be shown
//                                           (0 to 48; 0: the network never expires one)

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/DirectTypes.h"
#include "platform/services/MediationTypes.h"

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

/// @brief How one ad format of a simulated network behaves.
struct AdFormatKnob {
  double fillRate = 1.0;
  DelayRange loadLatency{0.5, 1.5};
  std::int32_t errorCode = 0;
  std::string errorMessage;
  double clickRate = 0.0;
  double displayFailureRate = 0.0;
  double countdownSeconds = 5.0;
  double skipAfterSeconds = 2.0;
  double refreshSeconds = 0.0;
  double revenue = 0.0;
  std::string revenuePrecision = "exact";
  std::int64_t valueMicros = 0;
  DirectAdValuePrecision precision = DirectAdValuePrecision::Precise;
};

struct MediationFormatKnobs {
  AdFormatKnob banner;
  AdFormatKnob mrec;
  AdFormatKnob interstitial;
  AdFormatKnob rewarded;
  AdFormatKnob appOpen;
  std::string networkName = "SimulatedExchange";

  [[nodiscard]] static MediationFormatKnobs Defaults();
  [[nodiscard]] const AdFormatKnob& Of(MediationAdFormat format) const;
};

struct DirectFormatKnobs {
  AdFormatKnob banner;
  AdFormatKnob interstitial;
  AdFormatKnob appOpen;
  std::string currency = "USD";
  double appOpenLifetimeHours = 0.0;

  [[nodiscard]] static DirectFormatKnobs Defaults();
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
  MediationFormatKnobs mediationAds = MediationFormatKnobs::Defaults();
  DirectFormatKnobs directAds = DirectFormatKnobs::Defaults();

  [[nodiscard]] static std::vector<AdapterKnob> DefaultAdapters();
};

[[nodiscard]] RemoteConfigKnobs ReadRemoteConfigKnobs(const engine::Settings& settings, engine::Log& log);
[[nodiscard]] SimulationKnobs ReadSimulationKnobs(const engine::Settings& settings, engine::Log& log);

}  // namespace services
