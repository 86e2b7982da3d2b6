// The worker that fills the mixer's buffers, and the hold on voices whose buffer is not
// there yet. The mixer's own lock keeps its buffers safe; this file's lock keeps the queue
// and which clips are done.
#include "platform/window/ClipPreparer.h"

#include <algorithm>

#include "platform/window/Mixer.h"

namespace engine {

ClipPreparer::ClipPreparer(Mixer& mixer) : mixer_(mixer) {}

ClipPreparer::~ClipPreparer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ClipPreparer::Prepare(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
  bool added = false;
  {
    std::lock_guard lock(mutex_);
    for (const auto& clip : clips) {
      if (!clip || ready_.count(clip.get()) || !queued_.insert(clip.get()).second) continue;
      queue_.push_back(clip);
      added = true;
    }
    if (added && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  if (added) wake_.notify_one();
}

void ClipPreparer::HoldBack(MixSnapshot& snapshot) {
  std::vector<std::shared_ptr<const AudioClip>> missing;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(snapshot.voices, [&](const MixVoice& v) {
      if (!v.clip || ready_.count(v.clip.get())) return false;
      missing.push_back(v.clip);
      return true;
    });
  }
  if (!missing.empty()) Prepare(missing);
}

bool ClipPreparer::Ready(const AudioClip* clip) const {
  std::lock_guard lock(mutex_);
  return ready_.count(clip) > 0;
}

void ClipPreparer::Wait() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return (queue_.empty() && !busy_) || stop_; });
}

void ClipPreparer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    mixer_.Prepare(clip);  // synthesis takes its time: never under this lock
    lock.lock();
    busy_ = false;
    queued_.erase(clip.get());
    ready_.insert(clip.get());
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace engine
