// The countdown label: a seeded draw of days, hours and minutes at creation, then one real
// second per step, shown as "12d 05h 03m 59s". Depends on the engine's random numbers,
// real-time waits and UI model.
#include "game/frontend/RandomTimeDisplay.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

void RandomTimeDisplay::Awake() {
  engine::Random& random = engine().random();
  // Three independent draws in this order; the upper bounds are exclusive.
  const int days = random.Range(10, 31);
  const int hours = random.Range(0, 24);
  const int minutes = random.Range(0, 60);
  remainingTime = static_cast<float>(days * 86400 + hours * 3600 + minutes * 60);
}

void RandomTimeDisplay::OnEnable() {
  if (!countdownRoutine) countdownRoutine = StartTask(CountDown());
}

void RandomTimeDisplay::OnDisable() {
  if (countdownRoutine) StopTask(countdownRoutine);
  countdownRoutine = {};
}

engine::FrameTask RandomTimeDisplay::CountDown() {
  for (;;) {
    if (!(remainingTime > 0.f)) {
      if (timeText) timeText->text = "00d 00h 00m 00s";
      co_return;
    }
    remainingTime -= 1.f;
    const auto days = static_cast<int>(std::floor(remainingTime / 86400.f));
    const auto hours = static_cast<int>(std::floor(std::fmod(remainingTime, 86400.f) / 3600.f));
    const auto minutes = static_cast<int>(std::floor(std::fmod(remainingTime, 3600.f) / 60.f));
    const auto seconds = static_cast<int>(std::floor(std::fmod(remainingTime, 60.f)));
    if (timeText) timeText->text = fmt::format("{0}d {1:02}h {2:02}m {3:02}s", days, hours, minutes, seconds);
    co_await engine::WaitForSecondsRealtime{1.f};
  }
}
