// The app-open requests: on return to the foreground (after the first-open phase, the one-shot
// OppenApp_Not_Shown and the app-open interval gate), after a mediation full-screen ad closes
// and just before an interstitial; and the two interval gates on the clock in UTC. Each request
// only picks the network's app-open shows, which make their own tests. Depends on the clock,
// prefs ("InterInterval"), the global audio pause and the remote switches InGameAppOpen(2, 3)
// and OpenAdBeforeInter2.
#include "game/ads/Ads_Manager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace {
constexpr double kAppOpenIntervalSeconds = 10.0;
constexpr double kInterIntervalSeconds = 15.0;
constexpr const char* kInterIntervalKey = "InterInterval";
}  // namespace

void Ads_Manager::OnApplicationFocus(bool focus) {
  if (!focus) return;
  // A later copy is on its way out: the first manager answers for the app.
  if (sceneObject().IsDestroyRequested()) return;
  engine().audio().pause = false;
  if (firstOpen) return;
  if (OppenApp_Not_Shown) {
    OppenApp_Not_Shown = false;
    return;
  }
  // The gate is stamped whenever it opens, whatever the switches say.
  if (!isDealayCompleteForAppOpenAds()) return;
  if (!RemoteSwitch(&RemoteConfigurationSetting::InGameAppOpen)) return;
  if (!isAdmobAppOpen) {
    ShowAppOpen();
    return;
  }
  ShowAdmobAppOpenAd();
  if (RemoteSwitch(&RemoteConfigurationSetting::InGameAppOpen2)) {
    ShowAdmobAppOpenAd2();
    if (RemoteSwitch(&RemoteConfigurationSetting::InGameAppOpen3)) ShowAdmobAppOpenAd3();
  }
}

void Ads_Manager::ShowAppOpenAd2() {
  if (!RemoteSwitch(&RemoteConfigurationSetting::InGameAppOpen)) return;
  if (!isAdmobAppOpen) {
    ShowAppOpen();
    return;
  }
  ShowAdmobAppOpenAd();
  if (RemoteSwitch(&RemoteConfigurationSetting::InGameAppOpen2)) ShowAdmobAppOpenAd2();
  if (RemoteSwitch(&RemoteConfigurationSetting::InGameAppOpen3)) ShowAdmobAppOpenAd3();
}

void Ads_Manager::ShowAppOpenAdBeforeInter() {
  if (!isAdmobAppOpen) {
    ShowAppOpen();
    return;
  }
  ShowAdmobAppOpenAd();
  if (RemoteSwitch(&RemoteConfigurationSetting::OpenAdBeforeInter2)) ShowAdmobAppOpenAd2();
}

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
  const double seconds = (engine().clock().UtcNow() - TimeForAppOpenAds).TotalSeconds();
  const bool open = seconds > kAppOpenIntervalSeconds;
  if (open) setTime1ForAds();
  return open;
}

void Ads_Manager::setTime1ForAds() { TimeForAppOpenAds = engine().clock().UtcNow(); }

bool Ads_Manager::isDealayCompleteForInterAds() {
  if (engine().prefs().GetInt(kInterIntervalKey, 0) == 1) return true;
  Log("In Interval");
  const double seconds = (engine().clock().UtcNow() - TimeForInterAds).TotalSeconds();
  if (seconds <= kInterIntervalSeconds) return false;
  setTime1ForInterAds();
  return true;
}

void Ads_Manager::setTime1ForInterAds() { TimeForInterAds = engine().clock().UtcNow(); }
