// The run's shared state and its one way to end.
#include "app/autopilot/RunContext.h"

#include <utility>

namespace app::autopilot {

RunContext::RunContext(engine::Engine& e, AutopilotConfig c, Autopilot::Reporter r)
    : engine(e), config(std::move(c)), rng(config.seed), clock(e), narrator(std::move(r), clock) {}

void RunContext::Finish(bool ok, std::string why) {
  if (done) return;
  done = true;
  succeeded = ok;
  verdict = std::move(why);
}

}  // namespace app::autopilot
