#pragma once
// The viewer of a headless run without the autopilot: someone has to close the full-screen
// ads the game shows, or the game would stay suspended for the rest of the run. It waits for
// each ad's close control, then presses it after a short pause of its own; a rewarded video
// it usually watches to the end, and now and then skips early (which earns nothing). Its
// choices come from the run's seed on a stream of their own, so a run repeats.

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"

namespace app {

class AdViewer {
 public:
  /// Share of rewarded videos skipped as soon as the skip control shows.
  static constexpr float kSkipShare = 0.25f;
  /// Seconds between a control showing and the press (drawn per ad).
  static constexpr float kMinPause = 0.3f;
  static constexpr float kMaxPause = 1.5f;

  AdViewer(engine::Engine& engine, std::uint64_t seed);

  /// @brief Between two frames, like a hand on the screen: looks at the ad up, if any, and
  /// presses its close control when the moment has come.
  void BeforeFrame();

 private:
  engine::Engine& engine_;
  engine::Random rng_;
  std::uint64_t seen_ = 0;      // number of the ad being watched (the ad screen's count)
  bool skip_ = false;           // this rewarded video is skipped
  float pause_ = 0.f;           // how long to wait once the wanted control shows
  double wantedSince_ = -1.0;   // the ad's clock when the wanted control showed
};

}  // namespace app
