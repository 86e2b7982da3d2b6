// The main menu's command table, volumes and coin doubling. Volumes are written to prefs
// without a flush (the store's own save keeps them); coins are flushed at once. Depends on
// the shared loading routine, the wallet, the engine's prefs, UI, audio, device and log.
#include "game/frontend/MenuManager.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "game/frontend/PlayerWallet.h"
#include "game/frontend/WebLinks.h"
#include "game/gameplay/LoadingRoutine.h"
#include "game/OptionalLinks.h"
#include "game/SettingsKeys.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

engine::Ref<MenuManager> MenuManager::instance;

namespace {

constexpr const char* kFirstTimeKey = "FirstTime";
constexpr const char* kSoundKey = settings_keys::kSound;
constexpr const char* kMusicKey = settings_keys::kMusic;
constexpr const char* kModeKey = "Mode";
constexpr const char* kCoinKey = "Coin";
constexpr float kDefaultSound = settings_keys::kDefaultSound;
constexpr float kDefaultMusic = settings_keys::kDefaultMusic;
constexpr int kGameplayBuildIndex = 2;

using optional_links::Show;

// Doubling held within the 32-bit range instead of wrapping round to a negative balance.
int Doubled(int balance) {
  const std::int64_t twice = std::int64_t{balance} * 2;
  if (twice > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (twice < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(twice);
}

}  // namespace

void MenuManager::OnEnable() {
  instance = this;
  engine::Prefs& prefs = engine().prefs();
  if (prefs.GetInt(kFirstTimeKey, 0) == 0) {
    prefs.SetFloat(kSoundKey, kDefaultSound);
    prefs.SetFloat(kMusicKey, kDefaultMusic);
    // The first run is over once the defaults are in: later visits keep the player's choice.
    prefs.SetInt(kFirstTimeKey, 1);
  }
  const float sound = prefs.GetFloat(kSoundKey);
  const float music = prefs.GetFloat(kMusicKey);
  if (ClickSource) ClickSource->SetVolume(sound);
  if (MusicSource) MusicSource->SetVolume(music);
  // Mirroring the stored values must not write them back through the change events.
  if (SoundSlider) SoundSlider->SetValueWithoutNotify(sound);
  if (MusicSlider) MusicSlider->SetValueWithoutNotify(music);
  Show(MainMenuPanel, true);
}

void MenuManager::PanelOns(std::string panel) {
  if (panel == "play") {
    Show(MainMenuPanel, false);
    Show(ModePanel, true);
  } else if (panel == "setting") {
    Show(MainMenuPanel, false);
    Show(Settingpanel, true);
    Show(ExitPanel, false);
  } else if (panel == "exitpanel") {
    Show(MainMenuPanel, false);
    Show(Settingpanel, false);
    Show(ExitPanel, true);
  } else if (panel == "NoExit") {
    Show(MainMenuPanel, true);
    Show(Settingpanel, false);
    Show(ExitPanel, false);
  } else if (panel == "mainmenu") {
    Show(MainMenuPanel, true);
    Show(Settingpanel, false);
    Show(ModePanel, false);
    Show(ExitPanel, false);
  } else if (panel == "YesExit") {
    engine().device().Quit();
  } else if (panel == "modefish") {
    engine().prefs().SetInt(kModeKey, 0);
    StartGame();
  } else if (panel == "modebrainzot") {
    engine().prefs().SetInt(kModeKey, 1);
    StartGame();
  } else if (panel == "modecar") {
    engine().prefs().SetInt(kModeKey, 2);
    StartGame();
  } else if (panel == "ModeSelect") {
    StartGame();
  } else if (panel == "moregames") {
    weblinks::OpenSetting(engine(), "developer's store page", weblinks::kDeveloperStorePage);
  } else if (panel == "rate") {
    weblinks::OpenSetting(engine(), "game's store page", weblinks::kGameStorePage);
  } else if (panel == "pp") {
    weblinks::OpenSetting(engine(), "privacy policy", weblinks::kPrivacyPolicy);
  }
  // Any other text is not a command of this menu: nothing happens.
}

void MenuManager::ClickVol() {
  if (SoundSlider) SetSoundVol(SoundSlider->value());
}

void MenuManager::MusicVol() {
  if (MusicSlider) SetMusicVol(MusicSlider->value());
}

void MenuManager::SetSoundVol(float sound) {
  engine().prefs().SetFloat(kSoundKey, sound);
  if (ClickSource) ClickSource->SetVolume(engine().prefs().GetFloat(kSoundKey));
}

void MenuManager::SetMusicVol(float vol) {
  engine().prefs().SetFloat(kMusicKey, vol);
  if (MusicSource) MusicSource->SetVolume(engine().prefs().GetFloat(kMusicKey));
}

void MenuManager::AdsCalling() { Show(LoadingAds, true); }

void MenuManager::GetEnoughMoneyRewarded2x(int multiplier) {
  engine().time().SetTimeScale(1.f);
  PlayerWallet* wallet = engine().FindObjectOfType<PlayerWallet>();
  if (!wallet) return;
  // The factor is always 2, whatever the multiplier above 1 says.
  if (multiplier > 1) wallet->coins = Doubled(wallet->coins);
  Show(coins, true);
  Show(coinsAdder, true);
  engine().prefs().SetInt(kCoinKey, wallet->coins);
  engine().prefs().Save();
  wallet->sceneObject().SendMessage("UpdateUI");
  engine().log().Info(fmt::format(" Coins multiplied x{0}, new balance: {1}", multiplier, wallet->coins));
}

void MenuManager::StartGame() { StartTask(LoadingScene(kGameplayBuildIndex)); }

engine::FrameTask MenuManager::LoadingScene(int scene) {
  return LoadingRoutine(engine(), Loading, FillBar, percentageText, timeToLoad, scene);
}
