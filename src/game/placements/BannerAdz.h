#pragma once
// Banner placement that holds its own link to the ad manager: each time its screen is enabled
// while the device is online it asks for both mediation banner slots, whose operations apply
// the remote switches themselves.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Ads_Manager;

class BannerAdz final : public engine::Component {
 public:
  /// The ad manager, found by type once at creation (not scene data).
  engine::Ref<Ads_Manager> mediation;

  /// Once at creation: finds the manager.
  void Awake() override;
  /// Each enable: both banner slots, when the manager exists and the device is online.
  void OnEnable() override;
};
