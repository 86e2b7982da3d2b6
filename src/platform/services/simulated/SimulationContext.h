#pragma once
// What every simulated service is built from: the engine's main-loop poster and clock, the
// run's service log, the run's seed with the knobs, and the data folder for the files some of
// them keep. Built once by SimulatedServices.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/Poster.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/simulated/SimulationKnobs.h"

namespace engine {
class Clock;
class Engine;
class Log;
}  // namespace engine

namespace services {

struct SimulationContext {
  engine::Poster poster;
  std::shared_ptr<ServiceLog> log;
  const engine::Clock* clock = nullptr;  // main loop; outlives the services
  engine::Log* engineLog = nullptr;      // main loop: warnings about files and fetches
  engine::Engine* engine = nullptr;      // main loop: the ad screen ads are shown on; outlives the services
  std::uint64_t runSeed = 0;
  SimulationKnobs knobs;
  RemoteConfigKnobs remoteConfig;
  std::filesystem::path dataDir;      // empty: the services keep no files
  std::function<bool()> online;       // main loop: the network is reachable
};

}  // namespace services
