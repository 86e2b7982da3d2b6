// The menu's coin offer, step by step: the coin button, the overlay's watch control, the video,
// the overlay's close control. Depends on the screen reading and the wallet.
#include "app/autopilot/CoinOffer.h"

#include "app/autopilot/ScreenReading.h"
#include "game/frontend/PlayerWallet.h"

namespace app::autopilot {

namespace {
constexpr const char* kOfferOp = "AdsCalling";
constexpr const char* kRewardOp = "setvalue";
constexpr const char* kCloseOp = "CloseOverlay";
}  // namespace

CoinOffer::CoinOffer(RunContext& ctx) : ctx_(ctx) {
  // Once a run: back at the menu after the escape, the offer has been taken.
  if (ctx_.coinVideo != CoinVideo::NotAsked) step_ = Step::Over;
}

void CoinOffer::Enter(Step step) {
  step_ = step;
  since_ = ctx_.Now();
  clicker_ = Clicker{};
}

void CoinOffer::Finish() {
  if (ctx_.coinVideo != CoinVideo::NotAsked) {
    if (const auto* wallet = ctx_.engine.FindObjectOfType<PlayerWallet>()) ctx_.narrator.Coins(wallet->coins);
  }
  // A video that never came is not watched for later: whatever shows next is an ordinary ad.
  if (ctx_.coinVideo == CoinVideo::Asked) ctx_.coinVideo = CoinVideo::Over;
  step_ = Step::Over;
}

bool CoinOffer::Work(double inScene) {
  const auto buttons = PressableButtons(ctx_.engine);
  const double waited = ctx_.Now() - since_;
  switch (step_) {
    case Step::Looking: {
      engine::Button* offer = ButtonDoing(buttons, kOfferOp);
      if (!offer) {
        if (inScene > kLookSeconds) step_ = Step::Over;
        break;
      }
      const std::string label = LabelOf(*offer);
      if (clicker_.Offer(ctx_, offer, kReadSeconds)) {
        ctx_.narrator.MenuPressed(label);
        Enter(Step::Offered);
      }
      break;
    }
    case Step::Offered: {
      engine::Button* watch = ButtonDoing(buttons, kRewardOp, kCoinReward);
      if (!watch) {
        if (waited > kOverlaySeconds) Finish();
        break;
      }
      const std::string label = LabelOf(*watch);
      if (clicker_.Offer(ctx_, watch, kReadSeconds)) {
        ctx_.coinVideo = CoinVideo::Asked;
        ctx_.narrator.RewardOverlayPressed(label, kCoinReward);
        Enter(Step::Asked);
      }
      break;
    }
    case Step::Asked:
      // This pilot is not asked while the video is up: seen here again, it has come and gone.
      if (ctx_.coinVideo == CoinVideo::Watching) {
        ctx_.coinVideo = CoinVideo::Over;
        Enter(Step::Closing);
      } else if (waited > kVideoSeconds) {
        ctx_.narrator.NoRewardedVideo(waited);
        Enter(Step::Closing);
      }
      break;
    case Step::Closing: {
      engine::Button* close = ButtonDoing(buttons, kCloseOp);
      if (!close || waited > kCloseSeconds) {
        Finish();
        break;
      }
      const std::string label = LabelOf(*close);
      if (clicker_.Offer(ctx_, close, kReadSeconds)) ctx_.narrator.RewardOverlayClosed(label);
      break;
    }
    case Step::Over:
      break;
  }
  return step_ != Step::Over;
}

std::string CoinOffer::Doing() const {
  switch (step_) {
    case Step::Looking:
      return "looking for the coin offer in the menu";
    case Step::Offered:
      return "waiting for the reward overlay";
    case Step::Asked:
      return "waiting for the coin video";
    case Step::Closing:
      return "closing the reward overlay";
    case Step::Over:
      break;
  }
  return "done with the coin offer";
}

}  // namespace app::autopilot
