// The medium rectangle follows its screens: shown (switch permitting) on enable, hidden on
// disable, even while another such screen is still up.
#include "game/placements/MediumRectanglePlacement.h"

#include "game/ads/Ads_Manager.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"

void MediumRectanglePlacement::OnEnable() {
  Ads_Manager* manager = Ads_Manager::instance.Get();
  if (!manager) return;
  const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
  if (remote && remote->AdMrec)
    manager->ShowMediumBanner();
  else
    manager->HideMediumBanner();
}

void MediumRectanglePlacement::OnDisable() {
  if (Ads_Manager* manager = Ads_Manager::instance.Get()) manager->HideMediumBanner();
}
