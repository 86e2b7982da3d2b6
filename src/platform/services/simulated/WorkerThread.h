#pragma once
// WorkerThread: one thread of a simulated service (a fetch, a dependency check) that runs jobs
// in the order given, so slow outside work never runs in a frame. The thread starts with the
// first job. Going away asks the running job to stop (its stop token) and joins; jobs still
// queued are dropped. A job reaches the game only through the poster.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace services {

class WorkerThread {
 public:
  using Job = std::function<void(std::stop_token stop)>;

  WorkerThread() = default;
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  /// @brief Queues `job`. Safe from any thread.
  void Post(Job job);

 private:
  void Run(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job> jobs_;
  std::jthread thread_;  // last: it ends before the queue it reads
};

}  // namespace services
