#pragma once
// A countdown label that starts from a random 10 to 30 days and counts down in real seconds,
// so it keeps running while the game is paused.

#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

class RandomTimeDisplay final : public engine::Component {
 public:
  engine::Ref<engine::Text> timeText;

  /// Draws the starting time once per creation.
  void Awake() override;
  /// Starts the countdown unless one runs; a disable stops it and keeps the time left.
  void OnEnable() override;
  void OnDisable() override;

  [[nodiscard]] float RemainingTime() const { return remainingTime; }
  /// @brief Replaces the time left (tests and debug tools; the game only draws it).
  void SetRemainingTime(float seconds) { remainingTime = seconds; }

 private:
  [[nodiscard]] engine::FrameTask CountDown();

  float remainingTime = 0.f;
  engine::TaskHandle countdownRoutine;
};
