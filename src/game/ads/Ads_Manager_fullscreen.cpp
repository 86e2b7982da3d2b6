// The mediation network's full-screen formats: interstitial (with the app-open request before
// it and the direct network's interstitial as fallback), rewarded video (the grant step handed
// over through NotifyReward, the no-ad notice when none is available) and app-open ad (the
// first-open rule). Failed interstitial and rewarded loads are retried with a back-off.
// Depends on the mediation network, the remote switches, reachability and delayed calls.
//
// Closes and rewards leave the time scale as they find it: the game is suspended while an ad
// is up, and a pause panel behind an interstitial must stay paused; callers that need time
// running set it themselves.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "game/ads/Ads_Manager.h"
#include "platform/engine/Engine.h"

namespace {
constexpr int kLongestBackOffPower = 6;  // 64 seconds
constexpr float kNoticeSeconds = 1.f;
constexpr const char* kLoadInterstitial = "LoadInterstitial";
constexpr const char* kLoadRewardedVideo = "LoadRewardedVideo";
constexpr const char* kHideNotice = "DisanleNoAd";
}  // namespace

using Remote = RemoteConfigurationSetting;

float Ads_Manager::RetryDelaySeconds(std::int32_t failures) {
  return static_cast<float>(std::pow(2.0, std::min(kLongestBackOffPower, failures)));
}

void Ads_Manager::RetryAfterFailure(std::int32_t& failures, std::string_view load, std::string_view line,
                                    const AdError& error) {
  failures += 1;
  const float delay = RetryDelaySeconds(failures);
  Log(std::string(line) + services::MediationErrorCodeName(error.code));
  // One pending retry per format: a failure of a load asked for meanwhile must not start a
  // second chain.
  if (!IsInvoking(load)) Invoke(load, delay);
}

// ---------------------------------------------------------------------------------------
// Interstitial

void Ads_Manager::InitializeInterstitialAds() {
  Log("Initial Inters AppLovin");
  if (!subscribed_.interstitial) {
    subscribed_.interstitial = true;
    services::MediationAdEvents& events = Mediation().interstitial;
    events.loaded.Subscribe(std::bind_front(&Ads_Manager::OnInterstitialLoadedEvent, this), Token());
    events.loadFailed.Subscribe(std::bind_front(&Ads_Manager::OnInterstitialFailedEvent, this), Token());
    events.displayFailed.Subscribe(std::bind_front(&Ads_Manager::InterstitialFailedToDisplayEvent, this), Token());
    events.hidden.Subscribe(std::bind_front(&Ads_Manager::OnInterstitialDismissedEvent, this), Token());
    events.revenuePaid.Subscribe(std::bind_front(&Ads_Manager::OnAdRevenuePaidEvent, this), Token());
    events.clicked.Subscribe(std::bind_front(&Ads_Manager::OnInterstitialAdClickedEvent, this), Token());
  }
  LoadInterstitial();
}

void Ads_Manager::LoadInterstitial() {
  if (!RemoteSwitch(&Remote::AdInter) || !MediationReachable()) return;
  Log("Load Inters AppLovin");
  Mediation().LoadInterstitial(LovinInterstitial);
}

void Ads_Manager::ShowInterstitial() {
  if (!MediationReachable() || !RemoteSwitch(&Remote::AdInter)) return;
  if (RemoteSwitch(&Remote::OpenAdBeforeInter)) ShowAppOpenAdBeforeInter();
  Log("Inters AppLovin Show Call");
  if (Mediation().IsInterstitialReady(LovinInterstitial)) {
    OppenApp_Not_Shown = true;
    Log("Inters AppLovin Will Display");
    Mediation().ShowInterstitial(LovinInterstitial);
    return;
  }
  Log("Inters AppLovin Not Loaded");
  LoadInterstitial();
  // Read through the shared instance: the fallback follows whichever configuration is alive.
  if (const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
      remote && remote->ConvterMaxAdToAdmobAd)
    ShowAdmobInterstitial();
}

void Ads_Manager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
  Log("Interstitial loaded");
  interstitialRetryAttempt = 0;
}

void Ads_Manager::OnInterstitialFailedEvent(const std::string&, const AdError& errorInfo) {
  RetryAfterFailure(interstitialRetryAttempt, kLoadInterstitial, "Interstitial failed to load with error code: ",
                    errorInfo);
}

void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string&, const AdError& errorInfo, const AdInfo&) {
  Log("Interstitial failed to display with error code: " + services::MediationErrorCodeName(errorInfo.code));
  LoadInterstitial();
}

void Ads_Manager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
  Log("Interstitial dismissed");
  LoadInterstitial();
  OppenApp_Not_Shown = false;
  ShowAppOpenAd2();
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string&, const AdInfo&) {
  Log("Interstitial Ad is Clicked");
  OppenApp_Not_Shown = true;
}

// ---------------------------------------------------------------------------------------
// Rewarded video (no remote switch governs it)

void Ads_Manager::InitializeRewardedAds() {
  Log("Initial Reward AppLovin");
  if (!subscribed_.rewarded) {
    subscribed_.rewarded = true;
    services::MediationNetwork& network = Mediation();
    services::MediationAdEvents& events = network.rewarded;
    events.loaded.Subscribe(std::bind_front(&Ads_Manager::OnRewardedAdLoadedEvent, this), Token());
    events.loadFailed.Subscribe(std::bind_front(&Ads_Manager::OnRewardedAdFailedEvent, this), Token());
    events.displayFailed.Subscribe(std::bind_front(&Ads_Manager::OnRewardedAdFailedToDisplayEvent, this), Token());
    events.clicked.Subscribe(std::bind_front(&Ads_Manager::OnRewardedAdClickedEvent, this), Token());
    events.hidden.Subscribe(std::bind_front(&Ads_Manager::OnRewardedAdDismissedEvent, this), Token());
    network.rewardReceived.Subscribe(std::bind_front(&Ads_Manager::OnRewardedAdReceivedRewardEvent, this), Token());
    events.revenuePaid.Subscribe(std::bind_front(&Ads_Manager::OnAdRevenuePaidEvent, this), Token());
  }
  LoadRewardedVideo();
}

void Ads_Manager::LoadRewardedVideo() {
  if (!MediationReachable()) return;
  Log("Load Reward AppLovin");
  Mediation().LoadRewardedAd(LovinRewarded);
}

void Ads_Manager::ShowRewardedVideo(RewardUserDelegate _delegate) {
  if (!MediationReachable()) {
    EnableNoAdLoaded();
    return;
  }
  Log("Reward AppLovin Show Call");
  if (Mediation().IsRewardedAdReady(LovinRewarded)) {
    OppenApp_Not_Shown = true;
    Log("Reward AppLovin Will Display");
    NotifyReward = std::move(_delegate);
    Mediation().ShowRewardedAd(LovinRewarded);
    return;
  }
  Log("Reward AppLovin Not Loaded");
  EnableNoAdLoaded();
  LoadRewardedVideo();
}

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  Log("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

void Ads_Manager::OnRewardedAdFailedEvent(const std::string&, const AdError& errorInfo) {
  RetryAfterFailure(rewardedRetryAttempt, kLoadRewardedVideo, "Rewarded ad failed to load with error code: ",
                    errorInfo);
}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& errorInfo, const AdInfo&) {
  Log("Rewarded ad failed to display with error code: " + services::MediationErrorCodeName(errorInfo.code));
  LoadRewardedVideo();
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
  Log("Rewarded ad clicked");
  OppenApp_Not_Shown = true;
}

void Ads_Manager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
  Log("Rewarded ad dismissed");
  OppenApp_Not_Shown = true;
  LoadRewardedVideo();
  ShowAppOpenAd2();
}

void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string&, const services::MediationReward&,
                                                  const AdInfo&) {
  Log("Rewarded ad received reward");
  // The grant step stays stored; a copy runs, so a step that asks for the next video may
  // replace it safely.
  if (RewardUserDelegate grant = NotifyReward) grant();
}

// ---------------------------------------------------------------------------------------
// The no-ad notice: each request that finds no rewarded video restarts its one second.

void Ads_Manager::EnableNoAdLoaded() {
  engine::SceneObject* notice = NoAdLoaded.Get();
  if (!notice) return;
  if (notice->ActiveInHierarchy()) {
    CancelInvoke(kHideNotice);
    notice->SetActive(false);
  }
  notice->SetActive(true);
  Invoke(kHideNotice, kNoticeSeconds);
}

void Ads_Manager::DisanleNoAd() {
  if (engine::SceneObject* notice = NoAdLoaded.Get()) notice->SetActive(false);
  CancelInvoke(kHideNotice);
}

// ---------------------------------------------------------------------------------------
// App-open ad (when the direct network does not serve app-open ads). Failures are not
// handled: the next ShowAppOpen asks for a load.

void Ads_Manager::InitializeAppOppen() {
  Log("Initial AppOpen AppLovin");
  if (!subscribed_.appOpen) {
    subscribed_.appOpen = true;
    services::MediationAdEvents& events = Mediation().appOpen;
    events.hidden.Subscribe(std::bind_front(&Ads_Manager::OnAppOpenDismissedEvent, this), Token());
    events.clicked.Subscribe(std::bind_front(&Ads_Manager::OnAppOpenClickedEvent, this), Token());
    events.revenuePaid.Subscribe(std::bind_front(&Ads_Manager::OnAdRevenuePaidEvent, this), Token());
    events.loaded.Subscribe(std::bind_front(&Ads_Manager::OnAppOpenLoadedEvent, this), Token());
  }
  LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
  if (!RemoteSwitch(&Remote::AdAppopen) || !MediationReachable()) return;
  Log("Load AppOpen AppLovin");
  Mediation().LoadAppOpenAd(LovinAppOpen);
}

void Ads_Manager::ShowAppOpen() {
  if (!MediationReachable() || !RemoteSwitch(&Remote::AdAppopen)) return;
  Log("AppOpen AppLovin Show Call");
  if (Mediation().IsAppOpenAdReady(LovinAppOpen)) {
    Log("Ready To Show AppOpen AppLovin");
    Mediation().ShowAppOpenAd(LovinAppOpen);
  } else {
    LoadAppOpen();
  }
}

void Ads_Manager::OnAppOpenLoadedEvent(const std::string&, const AdInfo&) {
  if (!firstOpen) return;
  firstOpen = false;
  Log("FirstOpen AppOpen Ad");
  if (RemoteSwitch(&Remote::FirstAppOpen)) ShowAppOpen();
}

void Ads_Manager::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) { LoadAppOpen(); }

void Ads_Manager::OnAppOpenClickedEvent(const std::string&, const AdInfo&) { Log("AppOpen AD is Clicked"); }
