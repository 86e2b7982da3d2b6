#pragma once
// The main menu: first the coin offer (see CoinOffer), then Play, then one of the modes (the
// run's seed picks which); after the escape, arriving here ends a run that came through the
// front end.

#include <vector>

#include "app/autopilot/Clicker.h"
#include "app/autopilot/CoinOffer.h"
#include "app/autopilot/ScenePilot.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

namespace app::autopilot {

class MenuPilot final : public ScenePilot {
 public:
  explicit MenuPilot(RunContext& ctx);
  void Frame() override;
  [[nodiscard]] std::string Doing() const override;

 private:
  static constexpr double kReadSeconds = 1.0;
  CoinOffer coins_;
  Clicker clicker_;
  Clicker modeClicker_;
  bool played_ = false;
  bool chosen_ = false;
  int pick_ = -1;
  std::vector<engine::Ref<engine::Button>> before_;  // the buttons shown before Play
};

}  // namespace app::autopilot
