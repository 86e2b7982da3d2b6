// The mediation network's format set-ups the start-up asks for, and its app-open show that the
// app-open requests call. They are placeholders here: the formats' own work (loading, showing,
// their notification handlers) is added beside them, each registering its handlers once per run.
#include "game/ads/Ads_Manager.h"

void Ads_Manager::InitializeSmallBanner() {}
void Ads_Manager::InitializeSmallBanner2() {}
void Ads_Manager::InitializeMediumBanner() {}
void Ads_Manager::InitializeAppOppen() {}
void Ads_Manager::InitializeInterstitialAds() {}
void Ads_Manager::InitializeRewardedAds() {}

void Ads_Manager::ShowAppOpen() {}  // filled by the other concern
