// The full-screen ad's pilot: notices each ad, waits for its close control (for a rewarded
// video, for the end unless it skips), presses it, says so. Depends on the ad screen.
#include "app/autopilot/AdPilot.h"

#include <fmt/format.h>

#include "app/autopilot/ScreenReading.h"
#include "platform/services/AdScreen.h"

namespace app::autopilot {

namespace {
// Its own stream of the run's seed: skipping an ad or not leaves the level's choices alone.
constexpr std::uint64_t kAdStream = 0x6164706c6f740001ULL;
}  // namespace

AdPilot::AdPilot(RunContext& ctx) : ScenePilot(ctx), rng_(ctx.config.seed ^ kAdStream) {}

bool AdPilot::OnScreen() const {
  const services::AdScreen* screen = services::FindAdScreen(ctx_.engine);
  return screen && screen->FullScreenUp();
}

void AdPilot::Frame() {
  input = {};
  services::AdScreen* screen = services::FindAdScreen(ctx_.engine);
  if (!screen || !screen->FullScreenUp()) return;
  const double seconds = screen->OnScreenSeconds();
  if (screen->ShownCount() != seen_) {
    seen_ = screen->ShownCount();
    const services::FullScreenPresentation& p = *screen->Current();
    const std::string format(services::FullScreenAdFormatName(p.format));
    what_ = p.network.empty() ? format : p.network + " - " + format;
    skip_ = p.rewarded && rng_.Value() < kSkipShare;
    clicker_ = Clicker{};  // a new ad: its own clock starts again
    ctx_.narrator.AdOnScreen(what_);
    // The video the player asked for to double the coins: watched for its reward, always.
    if (p.rewarded && ctx_.coinVideo == CoinVideo::Asked) {
      ctx_.coinVideo = CoinVideo::Watching;
      skip_ = false;
      ctx_.narrator.CoinVideoOnScreen();
    }
  }
  if (seconds > kGiveUpSeconds) {
    ctx_.Finish(false, fmt::format("stuck: the full-screen ad ({}) offered no way out in {:.0f} s", what_, seconds));
    return;
  }
  engine::Button* close = screen->CloseControl();
  const std::string label = close ? LabelOf(*close) : std::string();
  const bool watched = screen->WatchedToEnd();
  // A rewarded video is watched until its control says "Close", unless this one is skipped.
  engine::Button* press = close && (watched || skip_) ? close : nullptr;
  if (clicker_.Offer(seconds, press, kReadSeconds)) ctx_.narrator.AdClosed(label, seconds, watched);
}

std::string AdPilot::Doing() const {
  return fmt::format("watching the full-screen ad ({})", what_);
}

}  // namespace app::autopilot
