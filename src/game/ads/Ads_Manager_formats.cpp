// The ad formats the start-up asks for: the mediation network's set-ups and the direct
// network's first loads. They are placeholders here: the formats' own work (loading, showing,
// their notification handlers) is added beside them, each registering its handlers once per run.
#include "game/ads/Ads_Manager.h"

void Ads_Manager::InitializeAppOppen() {}
void Ads_Manager::InitializeInterstitialAds() {}
void Ads_Manager::InitializeRewardedAds() {}

void Ads_Manager::LoadAdmobSmallBanner() {}
void Ads_Manager::LoadAdmobAppOpenAd() {}
void Ads_Manager::LoadAdmobAppOpenAd2() {}
void Ads_Manager::LoadAdmobAppOpenAd3() {}
void Ads_Manager::LoadAdmobInterstitial() {}
