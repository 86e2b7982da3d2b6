#pragma once
// The autopilot's event lines: one operation per kind of event a player would notice, each
// formatting its line and handing it on with the run's clock. It holds no memory of what
// was said; what happened, and whether it is worth a line, is decided by the caller.

#include <glm/glm.hpp>
#include <string>

#include "app/Autopilot.h"
#include "app/autopilot/RunClock.h"

namespace app::autopilot {

class Narrator {
 public:
  Narrator(Autopilot::Reporter report, const RunClock& clock);

  // Words shared with the verdict and with what a pilot says it is doing.
  [[nodiscard]] static std::string Quoted(const std::string& s);
  [[nodiscard]] static std::string Where(const glm::vec3& p);
  /// @brief "mm:ss.s" of game time.
  [[nodiscard]] static std::string Clock(double seconds);

  void SceneLoaded(const std::string& scene) const;

  // The screens around the level.
  void ConsentPressed(const std::string& label) const;
  void NoInternet(const std::string& shown) const;
  void MenuPressed(const std::string& label) const;
  void ModeChosen(const std::string& label) const;
  /// @brief The reward overlay's control labelled `label` pressed, asking for reward `code`.
  void RewardOverlayPressed(const std::string& label, int code) const;
  /// @brief No video came `seconds` after asking.
  void NoRewardedVideo(double seconds) const;
  void RewardOverlayClosed(const std::string& label) const;
  /// @brief The wallet's balance after the coin offer.
  void Coins(int coins) const;
  void BackAtMenu() const;
  void Escaped(const std::string& scene) const;
  void WinScenePressed(const std::string& label) const;

  // A full-screen ad over whatever screen is up.
  /// @brief `what`: the network and format its label names.
  void AdOnScreen(const std::string& what) const;
  /// @brief Its close control, labelled `label`, pressed after `seconds` on screen.
  void AdClosed(const std::string& label, double seconds, bool watchedToEnd) const;
  /// @brief The ad on screen is the coin video asked for: it is watched to the end.
  void CoinVideoOnScreen() const;

  // What happens in the level.
  void HitTaken(float health) const;
  void PickedUp(const std::string& item) const;
  /// @brief `delivered` of `needed` items of mission `mission` (from 1) of `missions`.
  void Delivered(const std::string& item, int mission, int missions, int delivered, int needed) const;
  void MissionComplete(int mission, int missions) const;
  void AllMissionsComplete() const;
  void DoorOpened(const std::string& door) const;
  /// @brief Chain button `step` (from 1) of `buttons` pressed, the door still shut.
  void ChainButtonPressed(int step, int buttons) const;
  /// @brief The chain's last button pressed: its door opens.
  void ChainComplete() const;
  void RatTook(const std::string& item) const;
  void Died(const glm::vec3& where, float health) const;

  // The level's ad break.
  void AdBreakShown(const std::string& panel) const;
  /// @brief Its button labelled `label` pressed, doing `op` (InapCross or Cross).
  void AdBreakEnded(const std::string& label, const std::string& op) const;

  // What the player does in the level.
  void Resumed() const;
  void Dropped(const std::string& item) const;
  void PressedEscapeSwitch() const;
  void PressedSwitch(const std::string& path) const;
  void GaveUp(const std::string& what, const std::string& why) const;
  void RunningFromMonster(const glm::vec3& monster) const;
  void Restarting(const std::string& why) const;
  /// @brief Retry pressed on `panel` ("fail", "pause"); an unlabelled button is called Retry.
  void RetryPressed(const std::string& label, const std::string& panel) const;

 private:
  void Say(const std::string& line) const;

  Autopilot::Reporter report_;
  const RunClock& clock_;
};

}  // namespace app::autopilot
