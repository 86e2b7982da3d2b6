#pragma once
// What one kind of run does around the engine's frames. The run loop (RunLoop.h) asks, in
// this order:
//
//   Begin        once, before the first frame (the start scene is already asked for)
//   BeforeFrame  before each frame: window events, the autopilot's look at the screen
//   Done         right after BeforeFrame and again after each frame: true ends the run there
//   FrameDelta   the real seconds the frame about to be stepped covers
//   AfterFrame   after each frame: drawing, screenshots, pacing
//   End          once, after the last frame and the prefs save: the run's report, exit code
//
// Work a kind of run does every frame (services that tick, overlays) belongs in its driver,
// here, not in the loop.

#include <cstdint>

namespace app {

/// @brief What the loop measured, for the driver's report.
struct RunStats {
  std::uint64_t frames = 0;  // frames stepped
  double wallSeconds = 0.0;  // real time from before the first frame to after the last
};

class RunDriver {
 public:
  virtual ~RunDriver() = default;

  virtual void Begin() {}
  virtual void BeforeFrame() {}
  [[nodiscard]] virtual bool Done(std::uint64_t framesStepped) = 0;
  [[nodiscard]] virtual float FrameDelta() = 0;
  virtual void AfterFrame() {}
  [[nodiscard]] virtual int End(const RunStats& stats) = 0;
};

}  // namespace app
