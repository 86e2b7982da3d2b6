// The consent screen: the first-run question and the slow bar to the main menu. The bar
// steps by 0.01 every 0.1 s of scaled time after a 4 s pause and loads the menu once it
// reaches 0.9 (91 single-precision steps, about 13.1 s in all). Depends on the engine's
// prefs, UI model, frame tasks and scenes.
#include "game/frontend/AdsConsentFirstController.h"

#include "game/ads/Ads_Manager.h"
#include "game/frontend/WebLinks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace {
constexpr const char* kConsentKey = "ConsentAd";
constexpr int kMainMenuBuildIndex = 1;
}  // namespace

void AdsConsentFirstController::Start() {
  // The screen may be reached from a frozen game; its bar runs on scaled time.
  engine().time().SetTimeScale(1.f);
  if (engine().prefs().GetInt(kConsentKey, 0) == 0) {
    Consent1Load();
    return;
  }
  if (consentpanel) consentpanel->SetActive(false);
  if (Loading) Loading->SetActive(true);
  StartTask(WaitForMainMenu());
}

void AdsConsentFirstController::Consent1Load() {
  if (Loading) Loading->SetActive(false);
}

void AdsConsentFirstController::Okbutton() {
  if (Loading) Loading->SetActive(true);
  if (consentpanel) consentpanel->SetActive(false);
  engine().prefs().SetInt(kConsentKey, 1);
  // The mediation network may have been told "no answer yet" at start; it hears the yes now.
  if (Ads_Manager::instance) Ads_Manager::instance->TellMediationConsent();
  StartTask(WaitForMainMenu());
}

void AdsConsentFirstController::PrivacyOpen() {
  if (PrivacyLink.empty())
    weblinks::OpenSetting(engine(), "privacy policy", weblinks::kPrivacyPolicy);
  else
    weblinks::Open(engine(), "privacy policy", PrivacyLink, "PrivacyLink");
}

engine::FrameTask AdsConsentFirstController::WaitForMainMenu() {
  // Without a bar the progress is kept here, so the menu still loads on time.
  float fill = 0.f;
  if (LoadBar) LoadBar->SetFillAmount(0.f);
  co_await engine::WaitForSeconds{4.f};
  for (;;) {
    if (LoadBar) fill = LoadBar->fillAmount();
    if (static_cast<double>(fill) >= 0.9) break;
    fill += 0.01f;
    if (LoadBar) LoadBar->SetFillAmount(fill);
    co_await engine::WaitForSeconds{0.1f};
  }
  engine().scenes().LoadScene(kMainMenuBuildIndex);
}
