// Work a simulated service schedules on the run's clock, run from a pump posted to the main
// loop once per frame while anything waits. Depends on the engine's clock and poster.
#include "platform/services/simulated/ServiceTimeline.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/engine/Clock.h"

namespace services {

struct ServiceTimeline::State {
  struct Entry {
    engine::DateTime due;
    std::uint64_t order;
    Work work;
  };
  engine::Poster poster;
  const engine::Clock* clock;
  std::vector<Entry> entries;
  std::uint64_t nextOrder = 0;
  bool pumping = false;

  // The service may go while its work runs: only `weak` is held around the work.
  static void Pump(const std::weak_ptr<State>& weak) {
    std::vector<Entry> due;
    {
      auto self = weak.lock();
      if (!self) return;
      self->pumping = false;
      const engine::DateTime now = self->clock->UtcNow();
      // Due work leaves the list before it runs: it may schedule more.
      auto split = std::stable_partition(self->entries.begin(), self->entries.end(),
                                         [&](const Entry& e) { return e.due > now; });
      std::move(split, self->entries.end(), std::back_inserter(due));
      self->entries.erase(split, self->entries.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Entry& e : due) {
      if (weak.expired()) return;
      e.work();
    }
    if (auto self = weak.lock()) self->StartPump(weak);
  }

  void StartPump(const std::weak_ptr<State>& weak) {
    if (pumping || entries.empty()) return;
    pumping = poster.Post([weak] { Pump(weak); });
  }
};

ServiceTimeline::ServiceTimeline(engine::Poster poster, const engine::Clock& clock)
    : state_(std::make_shared<State>()) {
  state_->poster = std::move(poster);
  state_->clock = &clock;
}

ServiceTimeline::~ServiceTimeline() = default;

void ServiceTimeline::After(double seconds, Work work) {
  if (!work) return;
  const engine::DateTime due = state_->clock->UtcNow() + engine::TimeSpan::FromSeconds(std::max(0.0, seconds));
  state_->entries.push_back({due, state_->nextOrder++, std::move(work)});
  state_->StartPump(state_);
}

std::size_t ServiceTimeline::Waiting() const { return state_->entries.size(); }

const engine::Clock& ServiceTimeline::Clock() const { return *state_->clock; }

}  // namespace services
