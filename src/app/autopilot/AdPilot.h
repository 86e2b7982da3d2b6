#pragma once
// The pilot of a full-screen ad, the overlay a player deals with before the scene again: it
// waits for the ad's close control and presses it as a player would (a click on the button).
// A rewarded video it watches to the end, or now and then (by seed) skips early; the coin
// video the menu asked for it always watches to the end. While an ad
// is up the game's clock stands still, so its waits run on the ad's own clock.

#include <cstdint>
#include <string>

#include "app/autopilot/Clicker.h"
#include "app/autopilot/ScenePilot.h"
#include "platform/engine/Random.h"

namespace app::autopilot {

class AdPilot final : public ScenePilot {
 public:
  static constexpr double kReadSeconds = 0.6;    // a look at the control before pressing it
  static constexpr float kSkipShare = 0.3f;      // rewarded videos skipped as soon as they can be
  static constexpr double kGiveUpSeconds = 120.0;  // an ad up this long without a way out ends the run

  explicit AdPilot(RunContext& ctx);

  /// @brief A full-screen ad is up: this pilot drives the frame.
  [[nodiscard]] bool OnScreen() const;
  void Frame() override;
  [[nodiscard]] std::string Doing() const override;

 private:
  engine::Random rng_;
  std::uint64_t seen_ = 0;  // number of the ad being watched (the ad screen's count)
  std::string what_;        // what its label says
  bool skip_ = false;
  Clicker clicker_;
};

}  // namespace app::autopilot
