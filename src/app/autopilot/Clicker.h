#pragma once
// Clicks a button once it has been on screen for a moment, as a player reading it would;
// clicks again if it is still there a few seconds later (the first click did nothing).

#include "app/autopilot/RunContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

namespace app::autopilot {

class Clicker {
 public:
  /// @brief Offers this frame's button (nullptr: none shown); true in the frame it clicks.
  bool Offer(const RunContext& ctx, engine::Button* button, double dwellSeconds);
  /// @brief The same on a clock of the caller's (`now` in seconds): for what runs while the
  /// game's clock stands still (a full-screen ad).
  bool Offer(double now, engine::Button* button, double dwellSeconds);

 private:
  static constexpr double kRepeatSeconds = 4.0;
  engine::Ref<engine::Button> seen_;
  double since_ = 0.0;
  double clickedAt_ = -1.0;
};

}  // namespace app::autopilot
