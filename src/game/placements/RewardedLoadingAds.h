#pragma once
// RewardedLoadingAds: the overlay shown when the player chooses a reward. Its controls pass a
// reward code, which is stored in prefs and dispatched to RewardedVideoAdz. Opening the
// overlay resumes time. The overlay is never a dead end: it has a close control, and it hides
// itself once its loading time has passed (real time, so it runs at time scale 0; it stands
// still while a full-screen ad is up, as the whole game does).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

class RewardedLoadingAds final : public engine::Component {
 public:
  /// The instance enabled last.
  static engine::Ref<RewardedLoadingAds> ins;
  /// The reward code dispatched last.
  int chkreward = 0;
  /// The overlay's progress slider and its text (scene data; both optional).
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<engine::Text> loadingText;
  /// Nominal loading time, seconds of real time: the overlay hides itself after it.
  float loadingTime = 9.f;

  /// Each enable: becomes `ins`, sets the time scale to 1, starts the loading time again.
  void OnEnable() override;
  /// Each frame: moves the progress on and hides the overlay when the loading time is over.
  void Update() override;

  /// @brief The overlay's controls: logs, stores the code under "Reward", dispatches it.
  void setvalue(int value);
  /// @brief Dispatches the code stored under "Reward".
  void updatepref();
  /// @brief No effect; for the overlay's controls.
  void rewardshowstart();
  /// @brief The close control: hides the overlay.
  void CloseOverlay();

 private:
  float shownFor_ = 0.f;
};
