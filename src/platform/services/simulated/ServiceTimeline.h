#pragma once
// ServiceTimeline: what a simulated service does later, on the run's clock (frame time in
// headless runs, so a run repeats; the system clock in the windowed run). Work given to After
// runs on the main loop, in the posted-work phase of the first frame at or after its due time,
// in due order (then the order given). While work is waiting, one pump posted to the main loop
// looks at the clock once per frame. Owned by its service: whatever is waiting when it goes is
// dropped, never run. Main loop only.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Poster.h"

namespace engine {
class Clock;
}

namespace services {

class ServiceTimeline {
 public:
  using Work = std::function<void()>;

  /// @brief `clock` must outlive the timeline (the engine's clock outlives its services).
  ServiceTimeline(engine::Poster poster, const engine::Clock& clock);
  ~ServiceTimeline();
  ServiceTimeline(const ServiceTimeline&) = delete;
  ServiceTimeline& operator=(const ServiceTimeline&) = delete;

  /// @brief Runs `work` once `seconds` of the clock have passed from now (0 or less: the next
  /// frame).
  void After(double seconds, Work work);
  /// @brief How many are waiting.
  [[nodiscard]] std::size_t Waiting() const;
  [[nodiscard]] const engine::Clock& Clock() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace services
