// The ad screen's rules: the queue of full-screen ads, one on screen at a time with a game
// frame between two; the countdown on the ad's own real-time clock, the reward at its end,
// the close control; the banners' places and sizes. Drawing is AdScreenView's.
#include "platform/services/AdScreen.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "platform/engine/Audio.h"
#include "platform/engine/Log.h"

namespace services {

namespace {

// Clocks summed from float deltas: "5 seconds at 60 frames per second" is 300 frames, not 301.
constexpr double kTimeEpsilon = 1e-6;

float Seconds(float s) { return std::isfinite(s) && s > 0.f ? s : 0.f; }

bool IsSize(const BannerSize& s) {
  return std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0.f && s.height > 0.f;
}

// Handlers may ask for more (another show); a copy keeps the call safe whatever they do.
template <class F, class... Args>
void Call(const F& handler, Args... args) {
  if (F copy = handler) copy(args...);
}

}  // namespace

AdScreen::AdScreen(engine::Engine& engine) : engine_(engine), view_(engine, [this] { Close(); }) {}

AdScreen::~AdScreen() = default;

// ---------------------------------------------------------------------------------------
// Full-screen ads

void AdScreen::ShowFullScreen(FullScreenPresentation presentation, FullScreenHandlers handlers) {
  presentation.countdownSeconds = Seconds(presentation.countdownSeconds);
  presentation.skipAfterSeconds = Seconds(presentation.skipAfterSeconds);
  waiting_.push_back({std::move(presentation), std::move(handlers)});
}

const FullScreenPresentation* AdScreen::Current() const {
  return current_ ? &current_->ad.presentation : nullptr;
}

double AdScreen::OnScreenSeconds() const { return current_ ? current_->seconds : 0.0; }

bool AdScreen::WatchedToEnd() const { return current_ && current_->watched; }

engine::Button* AdScreen::CloseControl() const { return current_ ? view_.CloseControl() : nullptr; }

void AdScreen::OverlayUpdate(float realDeltaSeconds) {
  if (current_) {
    Play(realDeltaSeconds);
    return;
  }
  // The frame after a close is the game's, as on a phone: it gets focus back before the next ad.
  if (gameFrameOwed_) {
    gameFrameOwed_ = false;
    return;
  }
  if (waiting_.empty()) return;
  Ad next = std::move(waiting_.front());
  waiting_.pop_front();
  BringUp(std::move(next));
}

// The frame's delta was spent before the ad came up: its clock starts at 0.
void AdScreen::BringUp(Ad ad) {
  ++shown_;
  // The game's sound stops under an ad, as on a phone; it comes back as it was.
  engine::AudioSystem& audio = engine_.audio();
  audioWasPaused_ = audio.pause;
  audio.pause = true;
  current_ = OnScreen{std::move(ad)};
  view_.OpenFullScreen(current_->ad.presentation);
  Call(current_->ad.handlers.opened);
  if (current_) Play(0.f);
}

void AdScreen::Play(float seconds) {
  OnScreen& ad = *current_;
  const FullScreenPresentation& p = ad.ad.presentation;
  ad.seconds += seconds;
  if (ad.watched) return;
  if (ad.seconds + kTimeEpsilon >= p.countdownSeconds) {
    ad.watched = true;
    ad.closeShown = true;
    view_.SetCountdown(p.rewarded ? "Reward earned" : "");
    view_.ShowCloseControl("Close");
    if (p.rewarded) Call(ad.ad.handlers.rewardEarned);  // last: it may do anything
    return;
  }
  if (p.rewarded && !ad.closeShown && ad.seconds + kTimeEpsilon >= p.skipAfterSeconds) {
    ad.closeShown = true;
    view_.ShowCloseControl("Skip");
  }
  const auto left = static_cast<int>(std::ceil(p.countdownSeconds - ad.seconds - kTimeEpsilon));
  view_.SetCountdown(fmt::format("{} in {}", p.rewarded ? "Reward" : "Close", left));
}

void AdScreen::Close() {
  if (!current_ || !current_->closeShown) return;
  const bool watched = current_->watched;
  const auto closed = std::move(current_->ad.handlers.closed);
  current_.reset();
  view_.CloseFullScreen();
  engine_.audio().pause = audioWasPaused_;
  gameFrameOwed_ = true;
  Call(closed, watched);
}

// ---------------------------------------------------------------------------------------
// Banners

void AdScreen::ShowBanner(const std::string& id, BannerSpot spot, BannerSize size) {
  if (!IsSize(size)) {
    engine_.log().Warning(fmt::format("ad screen: banner '{}': {} x {} is not a size; shown at 320 x 50", id,
                                      size.width, size.height));
    size = BannerSize::Banner();
  }
  BannerState& banner = banners_[id];
  banner = {spot, size, true};
  Draw(id, banner);
}

void AdScreen::HideBanner(const std::string& id) {
  auto it = banners_.find(id);
  if (it == banners_.end() || !it->second.shown) return;
  it->second.shown = false;
  Draw(id, it->second);
}

void AdScreen::MoveBanner(const std::string& id, BannerSpot spot) {
  auto it = banners_.find(id);
  if (it == banners_.end()) return;
  it->second.spot = spot;
  Draw(id, it->second);
}

bool AdScreen::BannerShown(const std::string& id) const {
  auto it = banners_.find(id);
  return it != banners_.end() && it->second.shown;
}

std::optional<glm::vec4> AdScreen::BannerRect(const std::string& id) const {
  const engine::Image* image = view_.Banner(id);
  if (!BannerShown(id) || !image || !image->sceneObject().ActiveInHierarchy()) return std::nullopt;
  return image->CanvasRect();
}

void AdScreen::Draw(const std::string& id, const BannerState& banner) {
  view_.DrawBanner(id, banner.spot, banner.size, banner.shown);
}

// ---------------------------------------------------------------------------------------
// The run's one

AdScreen* FindAdScreen(const engine::Engine& engine) { return dynamic_cast<AdScreen*>(engine.overlay()); }

AdScreen& AdScreenOf(engine::Engine& engine) {
  if (AdScreen* screen = FindAdScreen(engine)) return *screen;
  auto screen = std::make_shared<AdScreen>(engine);
  AdScreen& installed = *screen;
  engine.SetOverlay(std::move(screen));
  return installed;
}

}  // namespace services
