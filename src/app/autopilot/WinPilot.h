#pragma once
// The win scene: the escape; back to the menu when the run came through it.

#include "app/autopilot/Clicker.h"
#include "app/autopilot/ScenePilot.h"

namespace app::autopilot {

class WinPilot final : public ScenePilot {
 public:
  explicit WinPilot(RunContext& ctx);
  void Frame() override;
  [[nodiscard]] std::string Doing() const override;

 private:
  static constexpr double kReadSeconds = 2.0;
  Clicker clicker_;
};

}  // namespace app::autopilot
