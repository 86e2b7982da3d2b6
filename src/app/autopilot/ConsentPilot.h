#pragma once
// The consent screen: reads it, then presses OK.

#include "app/autopilot/Clicker.h"
#include "app/autopilot/ScenePilot.h"

namespace app::autopilot {

class ConsentPilot final : public ScenePilot {
 public:
  using ScenePilot::ScenePilot;
  void Frame() override;
  [[nodiscard]] std::string Doing() const override;

 private:
  static constexpr double kReadSeconds = 1.0;
  Clicker clicker_;
};

}  // namespace app::autopilot
