// The direct network's interstitial: the guarded load and its shared status, the load's
// completion with the ad's six event handlers, the show with its online test, release and the
// availability query; with what the direct formats share (online test, paid-event line).
// Depends on the direct network, the remote switches AdInter and OpenAdBeforeInter,
// reachability and the memory gate.
#include <fmt/format.h>

#include "game/ads/Ads_Manager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

// Carries one interstitial from request to close, and supplies the reachability test and
// paid-event line that the direct app-open and banner code also uses. A guarded load sets the
// status to Loading and hands over to the unguarded one; the completion records the outcome,
// stores the ad and attaches its handlers. A show raises interstitialUp_, which holds back guarded
// loads until the ad closes or fails to show, and the close then requests the next ad.
bool Ads_Manager::IsDirectOnline() const {
  const engine::NetworkReachability r = engine().device().InternetReachability();
  return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
         r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

// An absent currency is printed as an empty text and the amount stays in micros: 5000 micros in
// USD ends the line with "(currency: USD, value: 5000".
void Ads_Manager::LogPaid(std::string_view what, const services::DirectAdValue& value) const {
  // The network's own text, without a closing parenthesis.
  Log(fmt::format("{} (currency: {}, value: {}", what, value.currencyCode.value_or(""), value.valueMicros));
}

void Ads_Manager::LoadAdmobInterstitial() {
  if (!isAdmobInitialized) return;
  if (IsInterstitialAdAvailable()) return;
  // Only Loading blocks by status. NoInventory passes, so a failed load can be repeated, and so
  // does Loaded when the held ad can no longer be shown.
  if (iAdStatus == AdLoadingStatus::Loading || adsStatus == AdType::NoAds) return;
  // The ad on screen is not replaced under the player; its close asks for the next one.
  if (interstitialUp_) return;
  if (!IsDirectOnline() || !RemoteSwitch(&RemoteConfigurationSetting::AdInter)) return;
  Log("GG >> Admob: inter ad :LoadRequest");
  iAdStatus = AdLoadingStatus::Loading;
  LoadInterAd(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
}

// Applies none of the guards and leaves iAdStatus alone, so a direct caller has to take care of
// both. The held ad is released before the request, and there is none to show until the load
// succeeds.
void Ads_Manager::LoadInterAd(const std::string& ID) {
  if (interstitialAd) DestroyInterstitialAd();
  Direct().LoadInterstitial(ID, CreateAdRequest(),
                            [self = engine::Ref<Ads_Manager>(this)](std::shared_ptr<services::DirectInterstitialAd> ad,
                                                                    const std::optional<services::DirectLoadAdError>& error) {
                              if (self) self->OnInterstitialLoaded(std::move(ad), error);
                            });
}

// Each way out replaces the Loading status; a path that left it standing would make
// LoadAdmobInterstitial refuse every later request.
void Ads_Manager::OnInterstitialLoaded(std::shared_ptr<services::DirectInterstitialAd> ad,
                                       const std::optional<services::DirectLoadAdError>& error) {
  if (error) {
    iAdStatus = AdLoadingStatus::NoInventory;
    Log("GG >> Admob:Interstitial Ad failed to load with error: " + error->message);
    return;
  }
  if (!ad) {
    iAdStatus = AdLoadingStatus::NoInventory;
    Log("GG >> Admob:Interstitial Ad failed to load.");
    return;
  }
  iAdStatus = AdLoadingStatus::Loaded;
  Log("GG >> Admob:Interstitial Ad loaded.");
  interstitialAd = std::move(ad);
  services::DirectInterstitialAd& held = *interstitialAd;
  held.fullScreenContentOpened.Subscribe(
      [this] {
        // The status drops to NotLoaded while the ad is still held, so during the display it is
        // interstitialUp_, not the status, that keeps a new load away.
        iAdStatus = AdLoadingStatus::NotLoaded;
        OppenApp_Not_Shown = true;
        Log("GG >> Admob:Interstitial Ad open.");
      },
      Token());
  held.fullScreenContentClosed.Subscribe(
      [this] {
        // Cleared before the load below, whose guard would otherwise turn the request down.
        interstitialUp_ = false;
        iAdStatus = AdLoadingStatus::NotLoaded;
        OppenApp_Not_Shown = true;
        Log("GG >> Admob: Interstitial Ad closed.");
        LoadAdmobInterstitial();
      },
      Token());
  held.impressionRecorded.Subscribe([this] { Log("GG >> Admob:Interstitial Ad recorded an impression."); }, Token());
  held.clicked.Subscribe(
      [this] {
        Log("GG >> Admob:Interstitial Ad recorded a click.");
        OppenApp_Not_Shown = true;
      },
      Token());
  held.fullScreenContentFailed.Subscribe(
      [this](const services::DirectAdError& e) {
        // Lets loads through again without starting one; the next load or show call has to ask.
        interstitialUp_ = false;
        Log("GG >> Admob:Interstitial Ad failed to show with error: " + e.message);
      },
      Token());
  held.paid.Subscribe(
      [this](const services::DirectAdValue& value) { LogPaid("Interstitial ad received a paid event.", value); },
      Token());
}

void Ads_Manager::ShowAdmobInterstitial() {
  if (!isAdmobInitialized || adsStatus == AdType::NoAds || !RemoteSwitch(&RemoteConfigurationSetting::AdInter)) return;
  if (!IsDirectOnline()) {
    Log("GG >> Admob:iad:ShowCall:Offline");
    return;
  }
  // Requested before availability is tested, so it goes out even when no interstitial is ready.
  if (RemoteSwitch(&RemoteConfigurationSetting::OpenAdBeforeInter)) ShowAppOpenAdBeforeInter();
  Log("GG >> Admob:iad:ShowCall");
  if (IsInterstitialAdAvailable()) {
    Log("GG >> Admob:iad:WillDisplay");
    OppenApp_Not_Shown = true;
    // Raised before Show, so a close or failure reported within the call is not overwritten
    // afterwards.
    interstitialUp_ = true;
    interstitialAd->Show();
    return;
  }
  Log("GG >> Admob:Interstitial Ad No Inventory.");
  LoadAdmobInterstitial();
}

// Does nothing when no ad is held, and changes neither iAdStatus nor interstitialUp_.
void Ads_Manager::DestroyInterstitialAd() {
  if (!interstitialAd) return;
  Log("GG >> Admob:Interstitial Ad Destroyed.");
  interstitialAd->Destroy();
  interstitialAd.reset();
}

bool Ads_Manager::IsInterstitialAdAvailable() const { return interstitialAd && interstitialAd->CanShowAd(); }
