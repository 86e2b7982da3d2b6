// Reward requests: each asks the ad manager for a rewarded video with its grant step, or for
// an interstitial. Depends on the ad manager, the main menu (coin doubling), reachability and
// the log.
#include "game/placements/RewardedVideoAdz.h"

#include "game/ads/Ads_Manager.h"
#include "game/frontend/MenuManager.h"
#include "game/placements/Online.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

engine::Ref<RewardedVideoAdz> RewardedVideoAdz::ins;

void RewardedVideoAdz::Awake() {
  ins = this;
  mediation = engine().FindObjectOfType<Ads_Manager>();
}

bool RewardedVideoAdz::Available() const { return mediation && placements::Online(engine()); }

namespace {

// A grant that only needs the engine (its log), bound now, run when the reward arrives.
Ads_Manager::RewardUserDelegate Grant(engine::Engine& e, void (*step)(engine::Engine&)) {
  return [&e, step] { step(e); };
}

}  // namespace

void RewardedVideoAdz::CustomizeReward() {
  if (Available()) mediation->ShowRewardedVideo(Grant(engine(), &GiveRewardCustom));
}

void RewardedVideoAdz::PetReward() {
  if (!Available()) return;
  mediation->ShowInterstitial();
  // Granted without waiting for the ad.
  GiveRewardPet(engine());
}

void RewardedVideoAdz::SpinWheelReward() {
  if (Available()) mediation->ShowRewardedVideo(Grant(engine(), &GiveWheelReward));
}

void RewardedVideoAdz::WheelReward() {
  if (Available()) mediation->ShowRewardedVideo(Grant(engine(), &RealWheelReward));
}

void RewardedVideoAdz::GetEnoughMoneyRewarded2x(int multiply) {
  if (Available()) mediation->ShowRewardedVideo([multiply] { MoneyRewarded2x(multiply); });
}

void RewardedVideoAdz::CharacterSelectReward() {
  if (Available()) mediation->ShowRewardedVideo(Grant(engine(), &CharacterReward));
}

void RewardedVideoAdz::MoneyRewarded2k() {
  if (Available()) mediation->ShowRewardedVideo(Grant(engine(), &GetMoneyRewarded2k));
}

void RewardedVideoAdz::GetEnoughMoneyRewarded(int rewardAmount) {
  // The amount travels with the grant, which does nothing with it.
  if (Available()) mediation->ShowRewardedVideo([rewardAmount] { (void)rewardAmount; });
}

void RewardedVideoAdz::GiveReviveRewarded() {
  if (Available()) mediation->ShowRewardedVideo([] {});
}

void RewardedVideoAdz::OnEvolutionReward50() {
  if (Available()) mediation->ShowInterstitial();
}

void RewardedVideoAdz::Reward2x() {}
void RewardedVideoAdz::OnEvolutionReward() {}
void RewardedVideoAdz::GetReviveRewarded() {}
void RewardedVideoAdz::GetMoneyRewarded(int rewardAmount) { (void)rewardAmount; }

void RewardedVideoAdz::MoneyRewarded2x(int multiply) {
  // Read when the reward arrives: a menu left meanwhile gets nothing.
  if (MenuManager* menu = MenuManager::instance.Get()) menu->GetEnoughMoneyRewarded2x(multiply);
}

void RewardedVideoAdz::GiveRewardCustom(engine::Engine& e) { e.log().Warning("Reward Game"); }
void RewardedVideoAdz::GiveRewardPet(engine::Engine& e) { e.log().Warning("Reward Game1"); }
void RewardedVideoAdz::GiveWheelReward(engine::Engine& e) { e.log().Info("Reward: Spin Wheel"); }
void RewardedVideoAdz::RealWheelReward(engine::Engine& e) { e.log().Info("Reward: Spin Wheel"); }
void RewardedVideoAdz::CharacterReward(engine::Engine& e) { e.log().Warning("Reward Game1"); }
void RewardedVideoAdz::GetMoneyRewarded2k(engine::Engine& e) { e.log().Warning("Reward Game1"); }
