// The direct network's one banner: the guarded load and the status it keeps, the view's
// creation and its seven event handlers, show (optionally at a new position), hide, destroy
// and the position. Depends on the direct network, the remote switch AdBanner, reachability
// and the memory gate.
#include <fmt/format.h>

#include "game/ads/Ads_Manager.h"
#include "platform/engine/Engine.h"

void Ads_Manager::LoadAdmobSmallBanner() {
  if (isAdmobInitialized && !isSmallBannerLoaded && smallBannerStatus != AdLoadingStatus::Loading &&
      adsStatus == AdType::Ads) {
    if (!IsDirectOnline() || !RemoteSwitch(&RemoteConfigurationSetting::AdBanner)) return;
    Log("GG >> Admob:smallBanner:LoadRequest");
    smallBannerStatus = AdLoadingStatus::Loading;
    LoadAdmobBannerAd(ADMOB_ID.ADMOB_BANNER_AD_ID);
    return;
  }
  Log("GG >> Admob:smallBanner: No Request Generated");
}

void Ads_Manager::LoadAdmobBannerAd(const std::string& ID) {
  if (banner) DestroyBannerAd();
  // An unset size (a value outside the size table) asks for the standard one.
  banner = Direct().CreateBannerView(ID, bannerSize.value_or(services::DirectAdSize::Banner()), AdmobBannerPos);
  SubscribeBanner(*banner);
  banner->LoadAd(CreateAdRequest());
  // Otherwise the network puts the view on screen by itself once it has loaded.
  if (!isShowBanner) banner->Hide();
}

void Ads_Manager::SubscribeBanner(services::DirectBannerView& view) {
  view.loaded.Subscribe(
      [this] {
        Log("GG >> Admob:smallBanner:Loaded.");
        smallBannerStatus = AdLoadingStatus::Loaded;
        isSmallBannerLoaded = true;
      },
      Token());
  view.loadFailed.Subscribe(
      [this](const services::DirectLoadAdError& error) {
        Log("GG >> Admob:smallBanner:NoInventory :: " + error.message);
        smallBannerStatus = AdLoadingStatus::NoInventory;
        isSmallBannerLoaded = false;
      },
      Token());
  view.impressionRecorded.Subscribe(
      [this] {
        Log("GG >> Admob:smallBanner:Displayed");
        Log("GG >> Admob:smallBanner:Displayed recorded an impression");
      },
      Token());
  view.clicked.Subscribe([this] { Log("GG >> Admob:smallBanner : Click."); }, Token());
  view.fullScreenContentOpened.Subscribe([this] { Log("GG >> Admob:smallBanner : Opening."); }, Token());
  view.fullScreenContentClosed.Subscribe([this] { Log("GG >> Admob:smallBanner : Closed."); }, Token());
  view.paid.Subscribe([this](const services::DirectAdValue& value) { LogPaid("Banner ad received a paid event.", value); },
                      Token());
}

void Ads_Manager::ShowAdmobSmallBanner(BannerPos position) {
  if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
  if (!IsDirectOnline() || !RemoteSwitch(&RemoteConfigurationSetting::AdBanner)) return;
  SetBannerPos(position);
  ShowAdmobSmallBanner();
}

void Ads_Manager::ShowAdmobSmallBanner() {
  if (!isAdmobBannerInitialized || !isAdmobInitialized || adsStatus == AdType::NoAds) return;
  if (!IsDirectOnline() || !RemoteSwitch(&RemoteConfigurationSetting::AdBanner)) return;
  Log("GG >> Admob:smallBanner:ShowCall");
  if (banner) {
    // Held is enough: a view whose load failed is shown and moved too.
    Log("GG >> Admob:smallBanner:Hide Previous");
    banner->Hide();
    Log("GG >> Admob:smallBanner:WillDisplay");
    banner->Show();
    banner->SetPosition(AdmobBannerPos);
    return;
  }
  Log("GG >> Admob:smallBanner: No Ad Loaded");
  LoadAdmobSmallBanner();
}

void Ads_Manager::HideAdmobSmallBanner() {
  if (!banner) return;
  Log("GG >> Admob:smallBanner:Hide");
  banner->Hide();
}

void Ads_Manager::DestroyBannerAd() {
  if (!banner) return;
  Log("GG >> Admob:smallBanner : Destroyed");
  banner->Destroy();
  banner.reset();
}

void Ads_Manager::SetBannerPos(BannerPos Pos) {
  if (auto pos = DirectPositionOf(Pos)) AdmobBannerPos = *pos;
}
