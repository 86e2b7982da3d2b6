#pragma once
// Game time and real time of the running engine. Scaled time drives game behaviour and
// stands still at time scale 0; unscaled time is the wall clock of the frames the game runs.
// While the game is suspended (a full-screen ad is up) both stand still; only realTime moves.

#include <algorithm>
#include <cstdint>

namespace engine {

class Time {
 public:
  /// @brief Longest real frame the engine accepts; a slower frame counts as this long.
  static constexpr float kMaxDelta = 1.f / 3.f;

  [[nodiscard]] float deltaTime() const { return deltaTime_; }
  [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// @brief Scaled seconds since the engine started.
  [[nodiscard]] double time() const { return time_; }
  [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
  [[nodiscard]] float timeScale() const { return timeScale_; }
  /// @brief Last write wins; negative values count as 0.
  void SetTimeScale(float s) { timeScale_ = std::max(0.f, s); }
  [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }
  /// @brief Real seconds of every frame since the engine started, suspended frames included:
  /// the clock of what runs above a suspended game (an ad's countdown, a run's screenshots).
  [[nodiscard]] double realTime() const { return realTime_; }
  [[nodiscard]] float realDeltaTime() const { return realDeltaTime_; }

 private:
  friend class Engine;
  float deltaTime_ = 0.f;
  float unscaledDeltaTime_ = 0.f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.f;
  float realDeltaTime_ = 0.f;
  double realTime_ = 0.0;
  std::uint64_t frameCount_ = 0;
};

}  // namespace engine
