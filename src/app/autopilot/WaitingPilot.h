#pragma once
// Screens that move on by themselves (the boot step, the timed loading screen, anything the
// autopilot has no pilot for): it only waits.

#include "app/autopilot/ScenePilot.h"

namespace app::autopilot {

class WaitingPilot final : public ScenePilot {
 public:
  using ScenePilot::ScenePilot;
  void Frame() override {}
  [[nodiscard]] std::string Doing() const override;
};

}  // namespace app::autopilot
