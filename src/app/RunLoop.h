#pragma once
// The one frame loop every run of the executable goes through; the drivers (HeadlessRun,
// AutopilotRun, WindowRun) say what each kind of run does around it.

#include <cstdint>

#include "app/RunDriver.h"
#include "platform/engine/Engine.h"

namespace app {

/// @brief One frame at 60 frames per second: every headless frame, and the window's first
/// (which has no previous frame to measure).
inline constexpr float kFrameStep = 1.f / 60.f;

/// @brief Whole frames in `seconds` of game time at kFrameStep, to the nearest frame.
[[nodiscard]] inline std::uint64_t HeadlessFrames(double seconds) {
  return static_cast<std::uint64_t>(seconds / kFrameStep + 0.5);
}

/// @brief Steps `engine` as `driver` says until it is done, then saves prefs and returns the
/// driver's exit code; 1 (said on stderr) when the first frame loaded no scene.
int RunFrames(engine::Engine& engine, RunDriver& driver);

}  // namespace app
