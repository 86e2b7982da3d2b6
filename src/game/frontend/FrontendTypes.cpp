// Registration of the start-up screens, consent, main menu, wallet and small screen parts:
// fields with their defaults and editor ranges, operations the scene's buttons call by name,
// the class-wide reset, and scene checks for the layouts these screens rely on.
#include "game/frontend/FrontendTypes.h"

#include <fmt/format.h>

#include <string>

#include "game/SettingsKeys.h"
#include "game/frontend/AdText.h"
#include "game/frontend/AdsConsentFirstController.h"
#include "game/frontend/FirebaseInitializeCustom.h"
#include "game/frontend/LookSettings.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/OpenWifiSettings.h"
#include "game/frontend/PlayerWallet.h"
#include "game/frontend/PrefsVolume.h"
#include "game/frontend/QuenbrookSplash.h"
#include "game/frontend/RandomTimeDisplay.h"
#include "game/frontend/Splash.h"
#include "game/frontend/StartupChain.h"
#include "game/frontend/ViewSettings.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fpkit/FirstPersonController.h"

namespace {

// Reaches the scene list through the component's own object, since the checks below are free
// functions and have no engine at hand. It hands back a reference, so nothing is copied for each
// check.
const std::vector<std::string>& BuildList(const engine::Component& c) {
  return c.sceneObject().GetEngine().scenes().BuildList();
}

// A scene check only where a build list is known (the scene check run, not code-built tests).
void NeedBuildIndex(const engine::Component& c, engine::ValidationReport& report, int index, std::string_view why) {
  const auto& list = BuildList(c);
  if (list.empty()) return;
  // The negative test comes first, because a negative index cast to size_t would turn into a huge
  // number. With three scenes in the list, 0 to 2 pass and 3 is reported.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size())
    report.Problem(c,
                   fmt::format("{} needs build index {}, but the build list has {} scenes", why, index, list.size()));
}

// Looks a scene up by name, for code that loads by name and not by index; a negative build index
// means the name is not in the list.
void NeedScene(const engine::Component& c, engine::ValidationReport& report, const std::string& name,
               std::string_view why) {
  const auto& list = BuildList(c);
  if (list.empty()) return;
  if (c.sceneObject().GetEngine().scenes().BuildIndexOf(name) < 0)
    report.Problem(c, fmt::format("{} needs the scene '{}', which is not in the build list", why, name));
}

// Hiding a panel that holds the component would disable it and stop its loading bar.
void NotHolding(const engine::Component& c, engine::ValidationReport& report, const char* field,
                const engine::Ref<engine::SceneObject>& panel) {
  // A panel that is not set gives null here and passes, as the screens test their references
  // before using them.
  const engine::SceneObject* p = panel.Get();
  // Reports the component's own object and its ancestors, because hiding any of these hides the
  // component too. A panel below or beside the component is fine.
  if (p && (p == &c.sceneObject() || c.sceneObject().IsDescendantOf(p)))
    report.Problem(c, fmt::format("{} holds this component; hiding it would stop the screen", field));
}

// Covers the four panels that PanelOns hides. LoadingAds is left out because the menu only ever
// shows it.
void CheckMenu(const MenuManager& m, engine::ValidationReport& report) {
  NotHolding(m, report, "MainMenuPanel", m.MainMenuPanel);
  NotHolding(m, report, "Settingpanel", m.Settingpanel);
  NotHolding(m, report, "ExitPanel", m.ExitPanel);
  NotHolding(m, report, "ModePanel", m.ModePanel);
  // The 2 repeats kGameplayBuildIndex in MenuManager.cpp; change both together or the check tests
  // the wrong scene.
  NeedBuildIndex(m, report, 2, "the mode commands' gameplay scene");
}

// Okbutton hides the panel and then starts the loading task on this same component, so the panel
// must not contain it.
void CheckConsent(const AdsConsentFirstController& c, engine::ValidationReport& report) {
  NotHolding(c, report, "consentpanel", c.consentpanel);
  // The 1 repeats kMainMenuBuildIndex in AdsConsentFirstController.cpp and has to follow it.
  NeedBuildIndex(c, report, 1, "the way to the main menu");
}

void CheckConnectivity(const Quenbrook::Splash& s, engine::ValidationReport& report) {
  // Written as a negated comparison so that NaN is reported as well; a plain "<= 0" test would let
  // it pass.
  if (!(s.loadingWaitTime > 0.f))
    report.Problem(s, fmt::format("loadingWaitTime must be above 0, not {}", s.loadingWaitTime));
  NotHolding(s, report, "noInternetPanel", s.noInternetPanel);
  NeedScene(s, report, "MainMenu", "the end of the check");
}

void CheckChain(const StartupChain& chain, engine::ValidationReport& report) {
  // The unqualified Splash is the global class, not Quenbrook::Splash; a Quenbrook one on the same
  // object does not satisfy this check.
  if (!chain.sceneObject().GetComponent<Splash>()) report.Problem(chain, "needs a Splash component on the same object");
  // Both names come from the component's fields, so the check follows whatever the scene data
  // holds.
  NeedScene(chain, report, chain.consentScene, "consentScene");
  NeedScene(chain, report, chain.connectivityScene, "connectivityScene");
}

}  // namespace

// Each chain binds one class to the names that scene data and by-name calls use, so renaming a C++
// member is harmless while changing a quoted text breaks whatever refers to it. A Range belongs to
// the Field written just before it, so a new field must not be put between the two.
void RegisterFrontendTypes(engine::TypeRegistry& registry) {
  // The static reference would otherwise carry a menu over from before the reset.
  registry.OnReset([] { MenuManager::instance = nullptr; });

  // The operation has to be registered although no button needs it: Start schedules
  // "InitializeFirebase" by this name.
  registry.Component<FirebaseInitializeCustom>("FirebaseInitializeCustom")
      .Field("loadAfter", &FirebaseInitializeCustom::loadAfter)
      .Op("InitializeFirebase", &FirebaseInitializeCustom::InitializeFirebase)
      .Validate([](const FirebaseInitializeCustom& f, engine::ValidationReport& report) {
        // Repeats the scene name that InitializeFirebase loads; the two must match.
        NeedScene(f, report, "Splash", "the boot step");
      });

  // Two classes are called Splash, so this one takes the plain name and the other is registered as
  // "Quenbrook.Splash".
  registry.Component<Splash>("Splash")
      .Field("FillBar", &Splash::FillBar)
      .Field("percentageText", &Splash::percentageText)
      .Field("scene", &Splash::scene)
      .Field("timeToLoad", &Splash::timeToLoad)
      .Range(1, 10)
      .Validate([](const Splash& s, engine::ValidationReport& report) { NeedBuildIndex(s, report, s.scene, "scene"); });

  // Needs no operations by name; its check also demands the global Splash beside it.
  registry.Component<StartupChain>("StartupChain")
      .Field("consentScene", &StartupChain::consentScene)
      .Field("connectivityScene", &StartupChain::connectivityScene)
      .Validate(CheckChain);

  // OnClick_TryAgain is the only method that can be called by name here.
  registry.Component<Quenbrook::Splash>("Quenbrook.Splash")
      .Field("loadingSlider", &Quenbrook::Splash::loadingSlider)
      .Field("loadingBarText", &Quenbrook::Splash::loadingBarText)
      .Field("loadingWaitTime", &Quenbrook::Splash::loadingWaitTime)
      .Field("noInternetPanel", &Quenbrook::Splash::noInternetPanel)
      .Op("OnClick_TryAgain", &Quenbrook::Splash::OnClick_TryAgain)
      .Validate(CheckConnectivity);

  registry.Component<AdsConsentFirstController>("AdsConsentFirstController")
      .Field("consentpanel", &AdsConsentFirstController::consentpanel)
      .Field("Loading", &AdsConsentFirstController::Loading)
      .Field("LoadBar", &AdsConsentFirstController::LoadBar)
      .Field("PrivacyLink", &AdsConsentFirstController::PrivacyLink)
      .Op("Okbutton", &AdsConsentFirstController::Okbutton)
      .Op("PrivacyOpen", &AdsConsentFirstController::PrivacyOpen)
      .Validate(CheckConsent);

  // The default timeToLoad of 4 lies inside the range 1 to 6. SetSoundVol and SetMusicVol are not
  // registered: the sliders call ClickVol and MusicVol, which read the slider and pass its value
  // on.
  registry.Component<MenuManager>("MenuManager")
      .Field("MainMenuPanel", &MenuManager::MainMenuPanel)
      .Field("Settingpanel", &MenuManager::Settingpanel)
      .Field("ExitPanel", &MenuManager::ExitPanel)
      .Field("ModePanel", &MenuManager::ModePanel)
      .Field("Loading", &MenuManager::Loading)
      .Field("LoadingAds", &MenuManager::LoadingAds)
      .Field("coins", &MenuManager::coins)
      .Field("coinsAdder", &MenuManager::coinsAdder)
      .Field("SoundSlider", &MenuManager::SoundSlider)
      .Field("MusicSlider", &MenuManager::MusicSlider)
      .Field("ClickSource", &MenuManager::ClickSource)
      .Field("MusicSource", &MenuManager::MusicSource)
      .Field("FillBar", &MenuManager::FillBar)
      .Field("percentageText", &MenuManager::percentageText)
      .Field("timeToLoad", &MenuManager::timeToLoad)
      .Range(1, 6)
      .Op("PanelOns", &MenuManager::PanelOns)
      .Op("ClickVol", &MenuManager::ClickVol)
      .Op("MusicVol", &MenuManager::MusicVol)
      .Op("AdsCalling", &MenuManager::AdsCalling)
      .Op("GetEnoughMoneyRewarded2x", &MenuManager::GetEnoughMoneyRewarded2x)
      .Validate(CheckMenu);

  // MenuManager sends "UpdateUI" by name to the wallet's object after doubling the coins, so that
  // text must stay in step with this one.
  registry.Component<PlayerWallet>("PlayerWallet")
      .Field("coins", &PlayerWallet::coins)
      .Field("coinsText", &PlayerWallet::coinsText)
      .Op("Add", &PlayerWallet::Add)
      .Op("Spend", &PlayerWallet::Spend)
      .Op("UpdateUI", &PlayerWallet::UpdateUI);

  registry.Component<PrefsVolume>("PrefsVolume")
      .Field("key", &PrefsVolume::key)
      .Field("baseVolume", &PrefsVolume::baseVolume)
      .Range(0, 1)
      .Validate([](const PrefsVolume& v, engine::ValidationReport& report) {
        // Only the two volume keys the menu writes are accepted, so a mistyped key shows up in the
        // scene check.
        if (v.key != settings_keys::kSound && v.key != settings_keys::kMusic)
          report.Problem(v, fmt::format("key must be '{}' or '{}', not '{}'", settings_keys::kSound,
                                        settings_keys::kMusic, v.key));
        if (!v.GetComponent<engine::AudioSource>()) report.Problem(v, "the object has no AudioSource to set");
      });
  // LookSettings::OnEnable returns without a word when the controller is missing, so this check is
  // what makes that mistake visible.
  registry.Component<LookSettings>("LookSettings").Validate([](const LookSettings& l, engine::ValidationReport& report) {
    if (!l.GetComponent<engine::FirstPersonController>())
      report.Problem(l, "the object has no FirstPersonController to set");
  });
  // The three operations change settings, while the two text fields let the scene supply the
  // wording for inverted look on and off.
  registry.Component<ViewSettings>("ViewSettings")
      .Field("LookSlider", &ViewSettings::LookSlider)
      .Field("BrightnessSlider", &ViewSettings::BrightnessSlider)
      .Field("InvertLabel", &ViewSettings::InvertLabel)
      .Field("invertOnText", &ViewSettings::invertOnText)
      .Field("invertOffText", &ViewSettings::invertOffText)
      .Op("LookChanged", &ViewSettings::LookChanged)
      .Op("BrightnessChanged", &ViewSettings::BrightnessChanged)
      .Op("ToggleInvert", &ViewSettings::ToggleInvert);

  registry.Component<RandomTimeDisplay>("RandomTimeDisplay").Field("timeText", &RandomTimeDisplay::timeText);

  // The class and its operation differ in one letter's case, "Wifi" against "WiFi"; a by-name call
  // needs the second spelling.
  registry.Component<OpenWifiSettings>("OpenWifiSettings").Op("OpenWiFiSettings", &OpenWifiSettings::OpenWiFiSettings);

  // Has no fields or operations, as the label does all its work in OnEnable.
  registry.Component<AdText>("AdText");
}
