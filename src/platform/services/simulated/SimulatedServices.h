#pragma once
// SimulatedServices: installs the simulated stand-in of every outside service on an engine,
// as the game runs against them, with the knobs of the engine's build settings
// (remoteConfig.*, simulation.*), its data folder, its clock, its reachability and its seed.
//
//   services::SimulatedServices s(engine, {.remoteConfigKeys = keys});
//   s.log().AddSink(sink);  // --service-log
//
// The engine owns the stand-ins: declare the engine first, so these handles never outlive them.

#include <memory>
#include <vector>

#include "platform/services/RemoteConfigKey.h"
#include "platform/services/ServiceSet.h"
#include "platform/services/simulated/HttpRemoteConfigClient.h"
#include "platform/services/simulated/SimulatedAnalyticsSdk.h"
#include "platform/services/simulated/SimulatedAttributionReporter.h"
#include "platform/services/simulated/SimulatedDirectNetwork.h"
#include "platform/services/simulated/SimulatedMediationNetwork.h"
#include "platform/services/simulated/SimulatedServicesInitializer.h"

namespace services {

struct SimulatedServicesOptions {
  /// The game's remote-configuration keys with their types (documents are checked against them).
  std::vector<RemoteConfigKey> remoteConfigKeys;
};

class SimulatedServices {
 public:
  /// @brief Builds the simulated set and installs it on `engine` (replacing any other).
  explicit SimulatedServices(engine::Engine& engine, SimulatedServicesOptions options = {});

  [[nodiscard]] SimulatedServicesInitializer& initializer() const { return *initializer_; }
  [[nodiscard]] HttpRemoteConfigClient& remoteConfig() const { return *remoteConfig_; }
  [[nodiscard]] SimulatedAnalyticsSdk& analytics() const { return *analytics_; }
  [[nodiscard]] SimulatedAttributionReporter& attribution() const { return *attribution_; }
  [[nodiscard]] SimulatedMediationNetwork& mediation() const { return *mediation_; }
  [[nodiscard]] SimulatedDirectNetwork& direct() const { return *direct_; }
  [[nodiscard]] ServiceLog& log() const { return *log_; }

 private:
  std::shared_ptr<ServiceLog> log_;
  SimulatedServicesInitializer* initializer_ = nullptr;
  HttpRemoteConfigClient* remoteConfig_ = nullptr;
  SimulatedAnalyticsSdk* analytics_ = nullptr;
  SimulatedAttributionReporter* attribution_ = nullptr;
  SimulatedMediationNetwork* mediation_ = nullptr;
  SimulatedDirectNetwork* direct_ = nullptr;
};

}  // namespace services
