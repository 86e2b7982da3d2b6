#pragma once
// Seeds of the simulated services. Each service draws from a random stream of its own, made
// from the run's seed (--seed), the knob simulation.seed and the service's name, so a run
// repeats, one service's draws never shift another's, and the game's own numbers stay apart.

#include <cstdint>
#include <string_view>

#include "platform/engine/Random.h"

namespace services {

/// @brief The stream named `name` for this run.
[[nodiscard]] engine::Random SimulationStream(std::uint64_t runSeed, std::uint64_t knobSeed, std::string_view name);

/// @brief A delay drawn uniformly from [minSeconds, maxSeconds] (minSeconds when max <= min).
[[nodiscard]] double DrawDelay(engine::Random& random, double minSeconds, double maxSeconds);

/// @brief True for a share `share` (0..1) of the draws.
[[nodiscard]] bool DrawChance(engine::Random& random, double share);

}  // namespace services
