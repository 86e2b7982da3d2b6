#pragma once
// Clock: the one source of the date and time, UTC and local, for everything that measures
// wall-clock time (interval gates, ad lifetimes). Headless runs use frame time: a fixed start
// plus 1/60 s per frame the engine has stepped (every frame counts, suspended ones too), so a
// run repeats exactly. The windowed run uses the system clock. Tests set and move it.
// Main loop only.

#include <cstdint>
#include <optional>

#include "platform/engine/DateTime.h"

namespace engine {

class Log;
class Settings;

class Clock {
 public:
  enum class Mode { FrameTime, SystemClock };
  static constexpr std::int64_t kFramesPerSecond = 60;

  /// @brief Frame time from `start` (UTC), local offset 0.
  explicit Clock(DateTime start);

  /// @brief Frame time: `start` plus the frames stepped from now on.
  void UseFrameTime(DateTime start);
  /// @brief The system clock; the local offset comes from the system unless set.
  void UseSystemClock();
  [[nodiscard]] Mode mode() const { return mode_; }

  [[nodiscard]] DateTime UtcNow() const;
  [[nodiscard]] DateTime LocalNow() const { return UtcNow() + LocalOffset(); }
  /// @brief Local time minus UTC.
  [[nodiscard]] TimeSpan LocalOffset() const;

  /// @brief Tests, settings: from now on UtcNow reads `utc` and goes on from there.
  void Set(DateTime utc);
  /// @brief Moves the clock forward (or back, for a negative span).
  void Advance(TimeSpan by) { shift_ = shift_ + by; }
  /// @brief A fixed local offset (empty: frame time 0, the system's for the system clock).
  void SetLocalOffset(std::optional<TimeSpan> offset) { localOffset_ = offset; }

  /// @brief The engine, once at the end of every frame.
  void OnFrame() { ++frames_; }

 private:
  [[nodiscard]] DateTime Base() const;

  Mode mode_ = Mode::FrameTime;
  DateTime start_;
  std::int64_t frames_ = 0;
  TimeSpan shift_;
  std::optional<TimeSpan> localOffset_;
};

/// @brief The shipped frame-time start, "2025-01-01T12:00:00Z".
[[nodiscard]] DateTime DefaultClockStart();
/// @brief The frame-time start from the setting "clock.start" (UTC, "YYYY-MM-DDTHH:MM:SSZ");
/// a bad value is logged as an error naming the setting, and the default is used.
[[nodiscard]] DateTime ClockStartFrom(const Settings& settings, Log& log);

}  // namespace engine
