#pragma once
// The menu's coin offer, taken once a run before Play: the coin-doubling button when it is
// shown, the reward overlay's control for the coin video (reward code 15), the video itself
// (the ad's pilot watches it to the end), then the overlay closed if it is still up. When no
// video comes, or the overlay never shows, it closes what is open and lets the menu go on.

#include <string>

#include "app/autopilot/Clicker.h"
#include "app/autopilot/RunContext.h"

namespace app::autopilot {

class CoinOffer {
 public:
  static constexpr int kCoinReward = 15;
  static constexpr double kReadSeconds = 1.0;
  static constexpr double kLookSeconds = 3.0;     // a menu without the button shows none by then
  static constexpr double kOverlaySeconds = 4.0;  // for the overlay to show after the button
  static constexpr double kVideoSeconds = 3.0;    // for the video to show after asking
  static constexpr double kCloseSeconds = 6.0;    // for the overlay to go after its close control

  explicit CoinOffer(RunContext& ctx);

  /// @brief One frame of the offer, `inScene` seconds after the menu loaded; false once it is
  /// over (or there is none), and the menu's own buttons are the player's again.
  [[nodiscard]] bool Work(double inScene);
  [[nodiscard]] bool Over() const { return step_ == Step::Over; }
  [[nodiscard]] std::string Doing() const;

 private:
  enum class Step { Looking, Offered, Asked, Closing, Over };

  void Enter(Step step);
  void Finish();

  RunContext& ctx_;
  Step step_ = Step::Looking;
  double since_ = 0.0;
  Clicker clicker_;
};

}  // namespace app::autopilot
