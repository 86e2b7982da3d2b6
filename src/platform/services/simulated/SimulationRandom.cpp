// Per-service random streams of the simulated services, each seeded by its name's hash.
// Depends on the engine's Random and Hash.
#include "platform/services/simulated/SimulationRandom.h"

#include "platform/engine/Hash.h"

namespace services {

engine::Random SimulationStream(std::uint64_t runSeed, std::uint64_t knobSeed, std::string_view name) {
  // Random seeds through splitmix64, which spreads these mixed bits over its whole state.
  return engine::Random(runSeed * 0x9e3779b97f4a7c15ULL ^ knobSeed * 0xc2b2ae3d27d4eb4fULL ^ engine::Fnv1a64(name));
}

double DrawDelay(engine::Random& random, double minSeconds, double maxSeconds) {
  if (maxSeconds <= minSeconds) return minSeconds;
  return static_cast<double>(random.Range(static_cast<float>(minSeconds), static_cast<float>(maxSeconds)));
}

bool DrawChance(engine::Random& random, double share) {
  // No draw at the ends, so a knob of 0 or 1 leaves the stream as it was.
  if (share <= 0.0) return false;
  if (share >= 1.0) return true;
  return static_cast<double>(random.Value()) < share;
}

}  // namespace services
