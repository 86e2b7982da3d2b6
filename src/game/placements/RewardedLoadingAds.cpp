// The reward overlay: reward codes stored under "Reward" and dispatched to RewardedVideoAdz;
// the overlay's own loading time on real time, and its close control. Depends on prefs, the
// time scale, the log and RewardedVideoAdz.
#include "game/placements/RewardedLoadingAds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/placements/RewardedVideoAdz.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

engine::Ref<RewardedLoadingAds> RewardedLoadingAds::ins;

namespace {
constexpr const char* kRewardKey = "Reward";
constexpr int kCoinDoubling = 15;
constexpr int kMoneyAmount = 2000;
}  // namespace

void RewardedLoadingAds::OnEnable() {
  ins = this;
  engine().time().SetTimeScale(1.f);
  shownFor_ = 0.f;
  if (loadingSlider) loadingSlider->SetValueWithoutNotify(loadingSlider->minValue);
}

void RewardedLoadingAds::Update() {
  // Real time: the overlay may open over a frozen game. While a video is up the game is
  // suspended and this does not run, so the video's time is not counted.
  shownFor_ += engine().time().unscaledDeltaTime();
  const float share = loadingTime > 0.f ? std::clamp(shownFor_ / loadingTime, 0.f, 1.f) : 1.f;
  if (loadingSlider)
    loadingSlider->SetValueWithoutNotify(loadingSlider->minValue +
                                         share * (loadingSlider->maxValue - loadingSlider->minValue));
  if (loadingText) loadingText->text = fmt::format("{}%", static_cast<int>(std::floor(share * 100.f)));
  if (!(shownFor_ < loadingTime)) CloseOverlay();
}

void RewardedLoadingAds::setvalue(int value) {
  engine().log().Info("rewardcall");
  engine().prefs().SetInt(kRewardKey, value);
  updatepref();
}

void RewardedLoadingAds::updatepref() {
  chkreward = engine().prefs().GetInt(kRewardKey, 0);
  if (RewardedVideoAdz* r = RewardedVideoAdz::ins.Get()) {
    switch (chkreward) {
      case 0:
        r->CustomizeReward();
        break;
      case 3:
        r->PetReward();
        break;
      case 7:
        r->SpinWheelReward();
        break;
      case 8:
        r->WheelReward();
        break;
      case kCoinDoubling:
        r->GetEnoughMoneyRewarded2x(2);
        break;
      case 17:
        r->CharacterSelectReward();
        break;
      case 18:
        r->MoneyRewarded2k();
        break;
      case 19:
        r->GetEnoughMoneyRewarded(kMoneyAmount);
        break;
      case 20:
        r->GiveReviveRewarded();
        break;
      case 21:
        r->OnEvolutionReward50();
        break;
      default:
        break;  // not a reward code: nothing is asked for
    }
  }
  engine().log().Info("adcallllReward");
}

void RewardedLoadingAds::rewardshowstart() {}

void RewardedLoadingAds::CloseOverlay() { sceneObject().SetActive(false); }
