// The direct network's first loads that the start-up asks for, and the direct interstitial and
// app-open requests that the mediation formats call. They are placeholders here: the formats'
// own work (loading, showing, their notification handlers) is added beside them, each
// registering its handlers once per run.
#include "game/ads/Ads_Manager.h"

void Ads_Manager::LoadAdmobSmallBanner() {}
void Ads_Manager::LoadAdmobAppOpenAd() {}
void Ads_Manager::LoadAdmobAppOpenAd2() {}
void Ads_Manager::LoadAdmobAppOpenAd3() {}
void Ads_Manager::LoadAdmobInterstitial() {}

void Ads_Manager::ShowAdmobInterstitial() {}     // filled by the other concern
void Ads_Manager::ShowAppOpenAdBeforeInter() {}  // filled by the other concern
void Ads_Manager::ShowAppOpenAd2() {}            // filled by the other concern
