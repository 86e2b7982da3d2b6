#pragma once
// WorkerOutcome<T>: the one result of a job on a worker thread, and how it reaches the game.
// The job sets it once. Runs on frame time (headless) take it at a fixed time of the run's
// clock after the request, waiting for the worker in real time if it is not done yet (bounded),
// so a run repeats whatever the machine's speed; runs on the system clock take it as soon as
// it arrives. Either way the result is handed to `deliver` exactly once, which passes it on
// through the service's channel. Safe from any thread, except where marked.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/engine/Clock.h"
#include "platform/services/simulated/ServiceTimeline.h"

namespace services {

template <class T>
class WorkerOutcome {
 public:
  using Hook = std::function<void(T)>;

  /// @brief The worker's result; ignored after the first, and once the waiter gave up.
  void Set(T value) {
    Hook hook;
    {
      std::lock_guard lock(mutex_);
      if (value_ || abandoned_) return;
      value_ = value;
      hook = std::move(hook_);
    }
    arrived_.notify_all();
    if (hook) hook(std::move(value));
  }
  /// @brief `hook` gets the result when it arrives (now, on this thread, if it is already here).
  void OnArrival(Hook hook) {
    std::optional<T> now;
    {
      std::lock_guard lock(mutex_);
      if (!value_) {
        hook_ = std::move(hook);
        return;
      }
      now = value_;
    }
    hook(std::move(*now));
  }
  /// @brief The result, waiting for it until `until`. When it has not come by then: empty,
  /// and from now on abandoned.
  [[nodiscard]] std::optional<T> TakeOrAbandon(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    arrived_.wait_until(lock, until, [this] { return value_.has_value(); });
    if (!value_) abandoned_ = true;
    return value_;
  }
  [[nodiscard]] bool Abandoned() const {
    std::lock_guard lock(mutex_);
    return abandoned_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::optional<T> value_;
  Hook hook_;
  bool abandoned_ = false;
};

/// @brief When and how a worker's result is handed over.
struct OutcomeTiming {
  double fixedDelaySeconds = 0.5;            // frame time: after this much of the run's clock
  std::chrono::milliseconds waitBound{1000};  // frame time: longest real wait for the worker
};

/// @brief Hands `outcome` to `deliver` by the run's timing (see the file comment); when a
/// frame-time wait runs out, `noAnswer()` is handed over instead and the outcome abandoned.
/// Call on the main loop, before the job can finish or after: both are handled.
template <class T>
void HandOver(const std::shared_ptr<WorkerOutcome<T>>& outcome, ServiceTimeline& timeline, OutcomeTiming timing,
              std::function<T()> noAnswer, std::function<void(T)> deliver) {
  if (timeline.Clock().mode() != engine::Clock::Mode::FrameTime) {
    outcome->OnArrival(std::move(deliver));
    return;
  }
  timeline.After(timing.fixedDelaySeconds, [outcome, timing, noAnswer = std::move(noAnswer),
                                            deliver = std::move(deliver)] {
    std::optional<T> value = outcome->TakeOrAbandon(std::chrono::steady_clock::now() + timing.waitBound);
    if (!value) value = noAnswer();
    deliver(std::move(*value));
  });
}

}  // namespace services
