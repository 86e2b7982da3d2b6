// The main loop's mailbox: a mutex-guarded queue that worker threads post into and the
// engine drains once per frame. Depends on nothing but the standard library.
#include "platform/engine/Poster.h"

namespace engine {

bool Poster::Post(Work work) const {
  if (!box_ || !work) return false;
  std::unique_lock lock(box_->mutex);
  if (!box_->open) {
    lock.unlock();
    work = nullptr;  // destroyed outside the lock: its captures may post again
    return false;
  }
  box_->queue.push_back(std::move(work));
  return true;
}

bool Poster::Open() const {
  if (!box_) return false;
  std::lock_guard lock(box_->mutex);
  return box_->open;
}

std::vector<Poster::Work> Poster::TakeAll() const {
  std::vector<Work> out;
  if (!box_) return out;
  std::lock_guard lock(box_->mutex);
  out.swap(box_->queue);
  return out;
}

void Poster::Close() const {
  if (!box_) return;
  std::vector<Work> dropped;
  {
    std::lock_guard lock(box_->mutex);
    box_->open = false;
    dropped.swap(box_->queue);
  }
}

}  // namespace engine
