// Starting both ad networks: the direct network's start with its start-up handler, the
// mediation network's consent, key and start, the handler of its started notification (which
// sets up the mediation formats in their fixed order) and MediationAdapterConsent, which lets
// the direct network's first loads begin. Depends on the ad services, prefs and reachability.
#include <string>

#include "game/ads/Ads_Manager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace {
constexpr const char* kConsentKey = "ConsentAd";
constexpr const char* kOwnAdapterMark = "MobileAds";
}  // namespace

void Ads_Manager::InitializeAdmob() {
  Direct().Initialize([self = engine::Ref<Ads_Manager>(this)](const services::DirectInitializationStatus& status) {
    if (self) self->OnAdmobInitialized(status);
  });
}

void Ads_Manager::TellMediationConsent() {
  // Only a recorded yes is consent: a player who has not answered has given none.
  Mediation().SetHasUserConsent(engine().prefs().GetInt(kConsentKey, 0) == 1);
}

void Ads_Manager::InitializeMaxlovin() {
  TellMediationConsent();
  Log("Initial Max AppLovin");
  // Once for the run: a second fetch or start must not set every format up twice.
  if (!mediationStarted_)
    mediationStarted_ = Mediation().started.Subscribe(
        [this](const services::MediationSdkConfiguration& c) { OnMediationStarted(c); }, Token());
  Mediation().SetSdkKey(MaxSdkKey);
  Mediation().InitializeSdk();
  InitializeAdmob();
}

void Ads_Manager::OnMediationStarted(const services::MediationSdkConfiguration&) {
  Log("InitSuccess");
  if (engine().device().InternetReachability() == engine::NetworkReachability::NotReachable) return;
  if (!isAdmobBanner) {
    InitializeSmallBanner();
    if (isDoubleBannerBanner) InitializeSmallBanner2();
  }
  if (!isAdmobAppOpen) InitializeAppOppen();
  InitializeMediumBanner();
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

void Ads_Manager::OnAdmobInitialized(const services::DirectInitializationStatus& status) {
  Log("GG >> Admob:Initialized");
  for (const auto& [className, adapter] : status.adapters) {
    switch (adapter.initializationState) {
      case services::DirectAdapterState::NotReady:
        Log("GG >> Adapter: " + adapter.description + " not ready.Name=" + className);
        break;
      case services::DirectAdapterState::Ready:
        Log("GG >> Adapter: " + className + " is initialized.");
        MediationAdapterConsent(className);
        break;
      default: break;  // other states are not the game's affair
    }
  }
}

void Ads_Manager::MediationAdapterConsent(const std::string& AdapterClassname) {
  if (AdapterClassname.find(kOwnAdapterMark) == std::string::npos) return;
  Log("GG >> Admob consent is send");
  isAdmobInitialized = true;
  isAdmobBannerInitialized = true;
  Log("......Load calls");
  if (isAdmobBanner) LoadAdmobSmallBanner();
  if (isAdmobAppOpen) {
    LoadAdmobAppOpenAd();
    if (RemoteSwitch(&RemoteConfigurationSetting::AppOpenAd2)) LoadAdmobAppOpenAd2();
    if (RemoteSwitch(&RemoteConfigurationSetting::AppOpenAd3)) LoadAdmobAppOpenAd3();
  }
  if (isAdmobInter) LoadAdmobInterstitial();
}
