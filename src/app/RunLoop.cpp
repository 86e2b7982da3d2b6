// The run loop: asks the driver before each frame, steps the engine with the driver's delta,
// checks that the first frame brought a scene, and saves prefs when the run ends.
#include "app/RunLoop.h"

#include <chrono>
#include <cstdio>

#include "platform/engine/Prefs.h"

namespace app {

int RunFrames(engine::Engine& engine, RunDriver& driver) {
  using Clock = std::chrono::steady_clock;
  driver.Begin();
  const auto wallStart = Clock::now();
  std::uint64_t frames = 0;
  for (;;) {
    driver.BeforeFrame();
    if (driver.Done(frames)) break;
    engine.Step(driver.FrameDelta());
    // A start scene that fails to build leaves nothing to play; saying so beats an empty run.
    if (++frames == 1 && engine.scenes().LoadCount() == 0) {
      std::fprintf(stderr, "hollowvigil: the first scene did not load\n");
      return 1;
    }
    driver.AfterFrame();
    if (driver.Done(frames)) break;
  }
  const RunStats stats{frames, std::chrono::duration<double>(Clock::now() - wallStart).count()};
  engine.prefs().Save();
  return driver.End(stats);
}

}  // namespace app
