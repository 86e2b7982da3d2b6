#pragma once
// FrameTask: a C++20 coroutine the engine resumes once per frame on behalf of a component.
// A task runs synchronously inside StartTask up to its first wait; afterwards the engine
// resumes it in the frame-task phase when its wait is over. It stops for good when its
// component is disabled or destroyed. A task can also wait for a Completion (Completion.h):
// it resumes in the task phase of the frame whose posted work completed it.
//
//   engine::FrameTask Blink() { for (;;) { Show(); co_await engine::WaitForSeconds{0.5f}; } }
//   StartTask(Blink());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/Completion.h"

namespace engine {

/// @brief Resume in the next frame's task phase.
struct NextFrame {};
/// @brief Resume once `seconds` of scaled game time have passed (stands still at time scale 0).
struct WaitForSeconds {
  float seconds = 0.f;
};
/// @brief Resume once `seconds` of real time have passed (ignores the time scale).
struct WaitForSecondsRealtime {
  float seconds = 0.f;
};

enum class WaitKind { None, NextFrame, Scaled, Realtime, Completion };

class FrameTask {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0.0;  // requested wait, turned into a due time by the engine
    std::shared_ptr<const CompletionFlag> completion;  // WaitKind::Completion
    std::exception_ptr error;

    FrameTask get_return_object() { return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    auto await_transform(NextFrame) {
      wait = WaitKind::NextFrame;
      return std::suspend_always{};
    }
    auto await_transform(WaitForSeconds w) {
      wait = WaitKind::Scaled;
      seconds = w.seconds;
      return std::suspend_always{};
    }
    auto await_transform(WaitForSecondsRealtime w) {
      wait = WaitKind::Realtime;
      seconds = w.seconds;
      return std::suspend_always{};
    }
    /// `co_await completion` gives the completion's value; a completion already done does not suspend.
    template <class T>
    auto await_transform(const Completion<T>& c) {
      struct Awaiter {
        Completion<T> c;
        bool await_ready() const noexcept { return c.Done(); }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        T await_resume() const { return c.Value(); }
      };
      if (!c.Done()) {
        wait = WaitKind::Completion;
        completion = c.Flag();
      }
      return Awaiter{c};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  FrameTask() = default;
  explicit FrameTask(Handle h) : handle_(h) {}
  FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  FrameTask& operator=(FrameTask&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() {
    if (handle_) handle_.destroy();
  }

  /// @brief Hands the coroutine over (to the engine's task list).
  [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }
  [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_{};
};

/// @brief Identifies a started task for StopTask; 0 means none.
struct TaskHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
