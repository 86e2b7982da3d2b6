#pragma once
// The window driver: the game in an SDL2 window with OpenGL ES 3, sound, keyboard, mouse and
// on-screen controls; screenshots on request. Lives in the window module (see WindowedRun.h).

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/RunDriver.h"
#include "app/RunOptions.h"
#include "platform/engine/Engine.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Screenshot.h"

namespace app {

/// @brief The window driver: events before each frame, the frame's real time as its delta,
/// drawing, screenshots and pacing after it.
class WindowRun final : public RunDriver {
 public:
  /// @brief The window for `engine`, or null with `error` (no display, no usable GL context).
  [[nodiscard]] static std::unique_ptr<WindowRun> Open(engine::Engine& engine, const RunOptions& options,
                                                       std::string& error);

  /// @brief Waits out the rest of the last frame's minimum time, then handles window events.
  void BeforeFrame() override;
  /// @brief The window was closed, the game quit, or the last screenshot of --quit-after is taken.
  [[nodiscard]] bool Done(std::uint64_t framesStepped) override;
  [[nodiscard]] float FrameDelta() override;
  void AfterFrame() override;
  /// @brief 1 when a screenshot could not be written or the run ended before its moment.
  [[nodiscard]] int End(const RunStats& stats) override;

 private:
  using Clock = std::chrono::steady_clock;
  WindowRun(engine::Engine& engine, const RunOptions& options, std::unique_ptr<engine::GameWindow> window);
  /// Logs each screenshot written (or its error) once it is; `wait`: waits for them all.
  void ReportWritten(bool wait);

  struct Writing {
    std::filesystem::path file;
    std::future<std::string> error;  // empty when written
  };

  engine::Engine& engine_;
  std::unique_ptr<engine::GameWindow> window_;
  engine::ScreenshotPlan plan_;
  std::vector<Writing> writing_;
  bool quitAfterScreenshots_;
  bool open_ = true;
  bool first_ = true;
  bool presented_ = false;
  Clock::time_point frameStart_;
  float delta_ = 0.f;
  int exitCode_ = 0;
};

}  // namespace app
