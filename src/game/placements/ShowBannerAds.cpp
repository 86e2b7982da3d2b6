// Banner placement through the shared instances; the remote switches decide which slots.
#include "game/placements/ShowBannerAds.h"

#include "game/ads/Ads_Manager.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"

void ShowBannerAds::OnEnable() {
  Ads_Manager* manager = Ads_Manager::instance.Get();
  const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
  if (!manager || !remote) return;
  if (remote->AdBanner) manager->ShowSmallBanner();
  if (remote->AdBanner2) manager->ShowSmallBanner2();
}
