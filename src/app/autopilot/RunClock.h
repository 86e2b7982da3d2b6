#pragma once
// The run's own clock: game time (unscaled seconds of frames) since the autopilot started.

#include "platform/engine/Engine.h"

namespace app::autopilot {

class RunClock {
 public:
  explicit RunClock(const engine::Engine& engine) : engine_(engine), start_(engine.time().unscaledTime()) {}

  /// @brief Seconds of frames since the run started.
  [[nodiscard]] double Now() const { return engine_.time().unscaledTime() - start_; }

 private:
  const engine::Engine& engine_;
  double start_;
};

}  // namespace app::autopilot
