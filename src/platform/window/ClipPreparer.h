#pragma once
// Makes the mixer's sounds on a worker thread, so that synthesising a scene's clips never
// holds up a frame (the first one above all). A voice whose sound is not made yet waits out
// of the mixer's snapshot and starts, at the place in its clip the engine has reached, once
// it is.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/engine/Assets.h"

namespace engine {

class Mixer;
struct MixSnapshot;

class ClipPreparer {
 public:
  /// @brief Prepares clips into `mixer`, which must outlive this.
  explicit ClipPreparer(Mixer& mixer);
  /// @brief Lets the clip being made finish; the others are dropped.
  ~ClipPreparer();
  ClipPreparer(const ClipPreparer&) = delete;
  ClipPreparer& operator=(const ClipPreparer&) = delete;

  /// @brief Queues clips to be made (those made or queued already are skipped). Main thread.
  void Prepare(const std::vector<std::shared_ptr<const AudioClip>>& clips);
  /// @brief Takes out of `snapshot` the voices whose sound is not made yet, and queues their
  /// clips. Main thread.
  void HoldBack(MixSnapshot& snapshot);
  /// @brief Whether the clip's sound is in the mixer.
  [[nodiscard]] bool Ready(const AudioClip* clip) const;
  /// @brief Blocks until every clip queued so far is made (tests).
  void Wait();

 private:
  void Run();

  Mixer& mixer_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<const AudioClip>> queue_;
  std::set<const AudioClip*> queued_;  // queued or being made
  std::set<const AudioClip*> ready_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // started with the first clip queued
};

}  // namespace engine
