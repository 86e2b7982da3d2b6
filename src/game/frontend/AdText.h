#pragma once
// AdText: the ad-notice label. Each time it is enabled its SceneObject is shown when the remote
// switch IsAdText is on (the remote configuration must exist) and hidden otherwise; a hidden
// label stays hidden until something else shows its object again.

#include "platform/engine/Component.h"

class AdText final : public engine::Component {
 public:
  void OnEnable() override;
};
