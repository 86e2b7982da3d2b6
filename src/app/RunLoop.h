#pragma once
// The one frame loop every run of the executable goes through.

#include <cstdint>

namespace app {

/// @brief The real delta of every headless frame: 60 frames per second of game time.
inline constexpr float kHeadlessStep = 1.f / 60.f;

/// @brief Whole headless frames in `seconds` of game time (to the nearest frame).
[[nodiscard]] inline std::uint64_t HeadlessFrames(double seconds) {
  return static_cast<std::uint64_t>(seconds / kHeadlessStep + 0.5);
}

}  // namespace app
