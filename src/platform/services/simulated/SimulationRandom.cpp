// Per-service random streams of the simulated services. Depends on the engine's Random.
#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
// FNV-1a: a fixed, platform-independent hash of the stream's name.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}
}  // namespace

engine::Random SimulationStream(std::uint64_t runSeed, std::uint64_t knobSeed, std::string_view name) {
  // Random seeds through splitmix64, which spreads these mixed bits over its whole state.
  return engine::Random(runSeed * 0x9e3779b97f4a7c15ULL ^ knobSeed * 0xc2b2ae3d27d4eb4fULL ^ NameHash(name));
}

double DrawDelay(engine::Random& random, double minSeconds, double maxSeconds) {
  if (maxSeconds <= minSeconds) return minSeconds;
  return static_cast<double>(random.Range(static_cast<float>(minSeconds), static_cast<float>(maxSeconds)));
}

}  // namespace services
