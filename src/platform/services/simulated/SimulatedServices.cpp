// Builds and installs the simulated service set from the engine's settings and state.
#include "platform/services/simulated/SimulatedServices.h"

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

namespace services {

namespace {
// Builds each service from one shared SimulationContext, keeps a raw handle to it, and passes
// ownership into the ServiceSet given to the engine. The handles stay good because moving the
// owning pointer does not move the object. The context must be filled before the first Make, and
// the moved members are not to be used after the set is built.
template <class T>
std::unique_ptr<T> Make(const SimulationContext& context, T*& handle) {
  auto p = std::make_unique<T>(context);
  handle = p.get();
  return p;
}
}  // namespace

SimulatedServices::SimulatedServices(engine::Engine& engine, SimulatedServicesOptions options)
    : log_(std::make_shared<ServiceLog>(ServiceLog::GameTimeOf(engine))) {
  SimulationContext context;
  context.poster = engine.poster();
  context.log = log_;
  context.clock = &engine.clock();
  context.engineLog = &engine.log();
  context.engine = &engine;
  context.runSeed = engine.config().seed;
  context.knobs = ReadSimulationKnobs(engine.settings(), engine.log());
  context.remoteConfig = ReadRemoteConfigKnobs(engine.settings(), engine.log());
  context.dataDir = engine.config().dataDir;
  // Asks the device on each call, so a change of reachability during the run is seen.
  context.online = [&device = engine.device()] {
    return device.InternetReachability() != engine::NetworkReachability::NotReachable;
  };

  ServiceSet::Members m;
  m.log = log_;
  m.initializer = Make(context, initializer_);
  m.remoteConfig = Make(context, remoteConfig_);
  m.analytics = Make(context, analytics_);
  m.attribution = Make(context, attribution_);
  m.mediation = Make(context, mediation_);
  m.direct = Make(context, direct_);
  // Set before the engine receives the services.
  remoteConfig_->SetKnownKeys(std::move(options.remoteConfigKeys));
  engine.SetServiceSet(std::make_shared<ServiceSet>(std::move(m)));
}

}  // namespace services
