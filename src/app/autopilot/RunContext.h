#pragma once
// What every pilot of one autopilot run shares: the engine, the run's settings and its own
// random numbers, the clock and the narration, the tallies it reports, and how it ended.

#include <string>

#include "app/Autopilot.h"
#include "app/RunLoop.h"
#include "app/autopilot/Narrator.h"
#include "app/autopilot/RunClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace app::autopilot {

/// One frame of an autopilot run: the run loop's fixed step.
using app::kFrameStep;

/// Where the menu's coin-doubling video stands: asked for through the reward overlay, then on
/// screen (the ad's pilot watches it to the end, whatever the seed), then over.
enum class CoinVideo { NotAsked, Asked, Watching, Over };

struct RunContext {
  RunContext(engine::Engine& e, AutopilotConfig c, Autopilot::Reporter r);
  RunContext(const RunContext&) = delete;  // the narrator keeps this context's clock
  RunContext& operator=(const RunContext&) = delete;

  engine::Engine& engine;
  AutopilotConfig config;
  engine::Random rng;
  RunClock clock;
  Narrator narrator;
  int deaths = 0;
  int retries = 0;
  int restarts = 0;  // from the pause menu, when stuck
  CoinVideo coinVideo = CoinVideo::NotAsked;
  bool won = false;
  bool done = false;
  bool succeeded = false;
  std::string verdict;

  [[nodiscard]] double Now() const { return clock.Now(); }
  /// @brief Ends the run; the first ending stands.
  void Finish(bool ok, std::string why);
};

}  // namespace app::autopilot
