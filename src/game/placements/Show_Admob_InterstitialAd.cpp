// Interstitial placement with its own manager link (the mediation network's interstitial).
#include "game/placements/Show_Admob_InterstitialAd.h"

#include "game/ads/Ads_Manager.h"
#include "game/placements/Online.h"

void Show_Admob_InterstitialAd::Awake() { mediation = engine().FindObjectOfType<Ads_Manager>(); }

void Show_Admob_InterstitialAd::OnEnable() {
  if (mediation && placements::Online(engine())) mediation->ShowInterstitial();
}
