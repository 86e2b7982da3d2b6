// The engine's clock: frame time for repeatable runs, the system clock for windowed play.
#include "platform/engine/Clock.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace engine {

// Each reading is a base, either counted from frames or taken from the system, plus a shift that
// Set and Advance change. Switching mode drops the shift but keeps a fixed local offset.
// ClockStartFrom picks the frame-time start and falls back to the built-in one.
Clock::Clock(DateTime start) : start_(start) {}

void Clock::UseFrameTime(DateTime start) {
  mode_ = Mode::FrameTime;
  start_ = start;
  frames_ = 0;
  shift_ = {};
}

void Clock::UseSystemClock() {
  mode_ = Mode::SystemClock;
  shift_ = {};
}

DateTime Clock::Base() const {
  if (mode_ == Mode::SystemClock) return DateTime::FromSystem(std::chrono::system_clock::now());
  // Whole microseconds from the frame count, so long runs do not drift.
  return start_ + TimeSpan::FromMicroseconds(frames_ * 1'000'000 / kFramesPerSecond);
}

DateTime Clock::UtcNow() const { return Base() + shift_; }

// Keeps the difference rather than the time, so the clock runs on from utc. Base leaves the old
// shift out, so repeated calls do not add up.
void Clock::Set(DateTime utc) { shift_ = utc - Base(); }

TimeSpan Clock::LocalOffset() const {
  if (localOffset_) return *localOffset_;
  // The machine's time zone must not reach a frame-time run, or its local times would differ
  // between machines.
  if (mode_ == Mode::FrameTime) return {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  return TimeSpan::FromSeconds(static_cast<double>(local.tm_gmtoff));
}

namespace {
constexpr const char* kDefaultStart = "2025-01-01T12:00:00Z";
}  // namespace

DateTime DefaultClockStart() { return *DateTime::ParseIso(kDefaultStart); }

DateTime ClockStartFrom(const Settings& settings, Log& log) {
  if (!settings.Has("clock.start")) return DefaultClockStart();
  if (auto parsed = DateTime::ParseIso(settings.GetString("clock.start"))) return *parsed;
  log.Error(fmt::format("settings: {}: clock.start: expected a UTC date and time like {}; using {}", settings.File(),
                        kDefaultStart, kDefaultStart));
  return DefaultClockStart();
}

}  // namespace engine
