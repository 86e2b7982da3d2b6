#pragma once
// Interstitial placement that holds its own link to the ad manager: each time its screen is
// enabled while the device is online it asks for the mediation network's interstitial (with
// its fallback to the direct network).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Ads_Manager;

class Show_Admob_InterstitialAd final : public engine::Component {
 public:
  /// The ad manager, found by type once at creation (not scene data).
  engine::Ref<Ads_Manager> mediation;

  /// Once at creation: finds the manager.
  void Awake() override;
  /// Each enable: the interstitial, when the manager exists and the device is online.
  void OnEnable() override;
};
