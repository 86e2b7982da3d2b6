#pragma once
// Poster: the one way work from outside the frame (service notifications, worker-thread
// results) reaches the main loop. Any thread may hold a copy and post; the engine runs posted
// work in order right after the scene change phase of its next frame. Once the engine is gone
// its mailbox is closed and whatever is posted is dropped, never run.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Poster {
 public:
  using Work = std::function<void()>;

  /// @brief A poster that delivers nowhere: every Post is dropped.
  Poster() = default;

  /// @brief Queues `work` for the main loop. Safe from any thread. False when the engine is
  /// gone (the work is dropped, destroyed on the calling thread).
  bool Post(Work work) const;
  /// @brief True while the engine that handed this poster out is alive.
  [[nodiscard]] bool Open() const;

 private:
  friend class Engine;
  struct Mailbox {
    mutable std::mutex mutex;
    std::vector<Work> queue;
    bool open = true;
  };
  explicit Poster(std::shared_ptr<Mailbox> box) : box_(std::move(box)) {}
  static Poster MakeOpen() { return Poster(std::make_shared<Mailbox>()); }
  /// @brief Everything posted so far, in order; later posts wait for the next take.
  [[nodiscard]] std::vector<Work> TakeAll() const;
  /// @brief No more deliveries; queued work is dropped.
  void Close() const;

  std::shared_ptr<Mailbox> box_;
};

}  // namespace engine
