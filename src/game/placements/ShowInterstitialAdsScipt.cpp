// The interstitial placement's table walk. Depends on the ad manager and the remote switches,
// both read through their shared instances at the moment the screen is enabled.
#include "game/placements/ShowInterstitialAdsScipt.h"

#include "game/ads/Ads_Manager.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"

namespace {

using Remote = RemoteConfigurationSetting;
using Self = ShowInterstitialAdsScipt;

struct Row {
  bool Self::*own;
  bool Remote::*placement;
  // The direct network serves the row when this switch is on; null: always the mediation network.
  bool Remote::*network;
};

// In the order of evaluation, which is not the order of declaration: the two intro rows come
// right after the menu rows.
constexpr Row kRows[] = {
    {&Self::IsMainMenuOneAds, &Remote::FirstMenuAd, &Remote::FirstMenuAdAdmob},
    {&Self::IsMainMenuTwoAds, &Remote::SecondMenuAd, &Remote::SecondMenuAdAdmob},
    {&Self::IsMainMenuThreeAds, &Remote::thirdMenuAd, &Remote::thirdMenuAdAdmob},
    {&Self::IsMainMenuFourthAds, &Remote::FourthMenuAd, &Remote::FourthMenuAdAdmob},
    {&Self::IsMainMenuFiveAds, &Remote::FiveMenuAd, &Remote::FiveMenuAdAdmob},
    {&Self::IsFirstGameIntroAd, &Remote::FirstGameIntroAd, &Remote::FirstGameIntroAdAdmob},
    {&Self::IsSecondGameIntroAd, &Remote::SecondGameIntroAd, &Remote::SecondGameIntroAdAdmob},
    {&Self::IsExitAds, &Remote::IsExitAds, nullptr},
    {&Self::IsPauesAds, &Remote::IsPauesAds, nullptr},
    {&Self::IsLevelFailAds, &Remote::IsFailAds, nullptr},
    {&Self::IsLevelCompleteAds, &Remote::IsCompleteAds, nullptr},
    {&Self::IsGameOtherAds, &Remote::IsOtherAds, nullptr},
};

}  // namespace

void ShowInterstitialAdsScipt::OnEnable() {
  Ads_Manager* manager = Ads_Manager::instance.Get();
  const Remote* remote = Remote::instance.Get();
  if (!manager || !remote) return;
  for (const Row& row : kRows) {
    // A row whose remote switch is off does not end the walk; only a request does.
    if (!(this->*row.own) || !(remote->*row.placement)) continue;
    if (row.network && remote->*row.network)
      manager->ShowAdmobInterstitial();
    else
      manager->ShowInterstitial();
    return;
  }
}
