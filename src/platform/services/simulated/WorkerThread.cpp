// A simulated service's worker thread: a locked queue and one jthread. Standard library only.
#include "platform/services/simulated/WorkerThread.h"

namespace services {

WorkerThread::~WorkerThread() {
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

void WorkerThread::Post(Job job) {
  if (!job) return;
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  wake_.notify_one();
}

void WorkerThread::Run(std::stop_token stop) {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;  // asked to stop
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job(stop);
    if (stop.stop_requested()) return;
  }
}

}  // namespace services
