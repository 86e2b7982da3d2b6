#pragma once
// RewardedVideoAdz: turns the game's reward requests into requests to the ad manager. Each
// rewarded kind hands the manager a grant step that runs when the mediation network reports
// the reward; two kinds ask for an interstitial instead. Only coin doubling changes the
// player's state; the other grants write a log line.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Ads_Manager;

namespace engine {
class Engine;
}

class RewardedVideoAdz final : public engine::Component {
 public:
  /// The instance created last; the reward overlay calls through it.
  static engine::Ref<RewardedVideoAdz> ins;
  /// The ad manager, found by type once at creation (not scene data).
  engine::Ref<Ads_Manager> mediation;

  /// Once at creation: becomes `ins`, finds the manager.
  void Awake() override;

  // --- Requests (nothing happens offline or without a manager) ---
  void CustomizeReward();
  /// @brief Asks for an interstitial and grants at once, without waiting for the ad.
  void PetReward();
  void SpinWheelReward();
  void WheelReward();
  /// @brief A rewarded video whose grant doubles the main menu's coins.
  void GetEnoughMoneyRewarded2x(int multiply);
  void CharacterSelectReward();
  void MoneyRewarded2k();
  /// @brief A rewarded video whose grant takes `rewardAmount` (and gives nothing).
  void GetEnoughMoneyRewarded(int rewardAmount);
  void GiveReviveRewarded();
  /// @brief Asks for an interstitial; grants nothing.
  void OnEvolutionReward50();

  // --- Operations that do nothing ---
  void Reward2x();
  void OnEvolutionReward();
  void GetReviveRewarded();
  void GetMoneyRewarded(int rewardAmount);

  /// @brief The coin-doubling grant: the main menu's doubling, when a main menu is alive.
  static void MoneyRewarded2x(int multiply);

 private:
  /// @brief `mediation` exists and the device is anything but not reachable.
  [[nodiscard]] bool Available() const;

  // Grant steps. They may run after this component is gone (the manager keeps the latest), so
  // they hold the engine, never the component.
  static void GiveRewardCustom(engine::Engine& e);
  static void GiveRewardPet(engine::Engine& e);
  static void GiveWheelReward(engine::Engine& e);
  static void RealWheelReward(engine::Engine& e);
  static void CharacterReward(engine::Engine& e);
  static void GetMoneyRewarded2k(engine::Engine& e);
};
