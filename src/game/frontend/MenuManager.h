#pragma once
// The main menu: every button sends a command text to PanelOns, which switches panels,
// starts the game in a mode, quits or opens a web page. The menu also keeps the sound and
// music volumes in prefs and doubles the wallet's coins after a coin-doubling video.

#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UI.h"

class MenuManager final : public engine::Component {
 public:
  /// The most recently enabled menu; absent once its scene is gone.
  static engine::Ref<MenuManager> instance;

  engine::Ref<engine::SceneObject> MainMenuPanel;
  engine::Ref<engine::SceneObject> Settingpanel;
  engine::Ref<engine::SceneObject> ExitPanel;
  engine::Ref<engine::SceneObject> ModePanel;
  /// Shown before the gameplay scene loads; holds FillBar and percentageText.
  engine::Ref<engine::SceneObject> Loading;
  engine::Ref<engine::SceneObject> LoadingAds;
  /// Coin display and coin-gain effect, shown when coins are doubled.
  engine::Ref<engine::SceneObject> coins;
  engine::Ref<engine::SceneObject> coinsAdder;
  engine::Ref<engine::Slider> SoundSlider;
  engine::Ref<engine::Slider> MusicSlider;
  engine::Ref<engine::AudioSource> ClickSource;
  engine::Ref<engine::AudioSource> MusicSource;
  engine::Ref<engine::Image> FillBar;
  engine::Ref<engine::Text> percentageText;
  // Time to Load
  float timeToLoad = 4.f;

  void OnEnable() override;

  /// @brief One menu command ("play", "setting", "modefish", ...); unknown texts do nothing.
  void PanelOns(std::string panel);
  /// @brief The sliders' change events: store the slider's value and apply it.
  void ClickVol();
  void MusicVol();
  /// @brief Shows the ad-loading overlay.
  void AdsCalling();
  /// @brief After a coin-doubling video: a multiplier above 1 doubles the wallet's balance.
  void GetEnoughMoneyRewarded2x(int multiplier);

 private:
  void SetSoundVol(float sound);
  void SetMusicVol(float vol);
  void StartGame();
  [[nodiscard]] engine::FrameTask LoadingScene(int scene);
};
