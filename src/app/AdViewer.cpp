// The headless viewer of full-screen ads: a pause, then the close control (or, for some
// rewarded videos, the skip control). Depends on the ad screen and the engine's Random.
#include "app/AdViewer.h"

#include "platform/services/AdScreen.h"

namespace app {

namespace {
// The viewer's own stream of the run's seed: its draws leave the game's numbers alone.
constexpr std::uint64_t kViewerStream = 0x7669657765720001ULL;
}  // namespace

AdViewer::AdViewer(engine::Engine& engine, std::uint64_t seed) : engine_(engine), rng_(seed ^ kViewerStream) {}

void AdViewer::BeforeFrame() {
  services::AdScreen* screen = services::FindAdScreen(engine_);
  if (!screen || !screen->FullScreenUp()) return;
  if (screen->ShownCount() != seen_) {
    seen_ = screen->ShownCount();
    skip_ = screen->Current()->rewarded && rng_.Value() < kSkipShare;
    pause_ = rng_.Range(kMinPause, kMaxPause);
    wantedSince_ = -1.0;
  }
  engine::Button* close = screen->CloseControl();
  if (!close || (!skip_ && !screen->WatchedToEnd())) return;
  const double now = screen->OnScreenSeconds();
  if (wantedSince_ < 0.0) wantedSince_ = now;
  if (now - wantedSince_ + 1e-9 >= pause_) close->Click();
}

}  // namespace app
