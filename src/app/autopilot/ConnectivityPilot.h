#pragma once
// The connectivity check: waits for its bar; a no-internet panel ends the run.

#include "app/autopilot/ScenePilot.h"

namespace app::autopilot {

class ConnectivityPilot final : public ScenePilot {
 public:
  using ScenePilot::ScenePilot;
  void Frame() override;
  [[nodiscard]] std::string Doing() const override;
};

}  // namespace app::autopilot
