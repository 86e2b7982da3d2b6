// Waiting on a screen that moves on by itself.
#include "app/autopilot/WaitingPilot.h"

#include <fmt/format.h>

namespace app::autopilot {

std::string WaitingPilot::Doing() const {
  return fmt::format("waiting in {} for {:.0f} s", Narrator::Quoted(Scene()), InScene());
}

}  // namespace app::autopilot
