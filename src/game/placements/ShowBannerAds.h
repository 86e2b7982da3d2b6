#pragma once
// Banner placement of a screen: each time the screen is enabled, the mediation network's two
// banner slots are asked for as the remote banner switches allow.

#include "platform/engine/Component.h"

class ShowBannerAds final : public engine::Component {
 public:
  /// Each enable: slot 1 when AdBanner is on, then slot 2 when AdBanner2 is on.
  void OnEnable() override;
};
