// Banner placement with its own manager link; online here means any reachability but none.
#include "game/placements/BannerAdz.h"

#include "game/ads/Ads_Manager.h"
#include "game/placements/Online.h"

void BannerAdz::Awake() { mediation = engine().FindObjectOfType<Ads_Manager>(); }

void BannerAdz::OnEnable() {
  if (!mediation || !placements::Online(engine())) return;
  mediation->ShowSmallBanner();
  mediation->ShowSmallBanner2();
}
