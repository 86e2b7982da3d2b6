#pragma once
// The headless driver: a fixed number of frames at kFrameStep, as fast as the machine allows,
// then one line with what was run. Its ad viewer closes the full-screen ads the game shows.

#include <cstdint>

#include "app/AdViewer.h"
#include "app/RunDriver.h"
#include "app/RunOptions.h"
#include "platform/engine/Engine.h"

namespace app {

class HeadlessRun final : public RunDriver {
 public:
  /// @brief `--frames`, else `--seconds`, else 10 s of game time.
  HeadlessRun(engine::Engine& engine, const RunOptions& options);

  /// @brief The viewer looks at the ad on screen (see AdViewer).
  void BeforeFrame() override;
  [[nodiscard]] bool Done(std::uint64_t framesStepped) override;
  [[nodiscard]] float FrameDelta() override;
  /// @brief Prints "headless: frames=N game_seconds=S wall_seconds=W scene=NAME"; exit 0.
  [[nodiscard]] int End(const RunStats& stats) override;

 private:
  engine::Engine& engine_;
  std::uint64_t frames_;
  AdViewer viewer_;
};

}  // namespace app
