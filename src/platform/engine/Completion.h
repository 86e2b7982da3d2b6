#pragma once
// Completion<T>: the result of something that finishes outside the frame (a service start,
// a check on a worker thread). The outside party completes it through posted work, so the
// value is set on the main loop; a frame task that waits for it (`co_await completion`)
// resumes in the task phase of the frame in which that posted work ran.
//
//   engine::Completion<Result> started = service.Start();
//   Result r = co_await started;

#include <cassert>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/Poster.h"

namespace engine {

/// @brief Set once on the main loop; what a waiting frame task tests.
struct CompletionFlag {
  bool done = false;
};

template <class T>
class Completion {
 public:
  Completion() : state_(std::make_shared<State>()) {}

  /// @brief Main loop only (inside posted work or a frame phase). A second completion is ignored.
  void Complete(T value) const {
    if (state_->done) return;
    state_->value = std::move(value);
    state_->done = true;
  }
  /// @brief Completes through the main loop; safe from any thread. False when the engine is gone.
  bool CompleteVia(const Poster& poster, T value) const {
    return poster.Post([state = state_, v = std::move(value)]() mutable {
      if (state->done) return;
      state->value = std::move(v);
      state->done = true;
    });
  }
  [[nodiscard]] bool Done() const { return state_->done; }
  /// @brief The value; only once Done().
  [[nodiscard]] const T& Value() const {
    assert(state_->done);
    return *state_->value;
  }
  [[nodiscard]] std::shared_ptr<const CompletionFlag> Flag() const { return state_; }

 private:
  struct State : CompletionFlag {
    std::optional<T> value;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
