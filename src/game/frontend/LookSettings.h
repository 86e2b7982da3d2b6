#pragma once
// Puts the player's look settings (sensitivity and inverted look, from Prefs) on the
// first-person controller of its object each time it is enabled (the level starts).

#include "platform/engine/Component.h"

class LookSettings final : public engine::Component {
 public:
  void OnEnable() override;

 private:
  float base_ = 1.f;  // the controller's own sensitivity, which the setting multiplies
  bool haveBase_ = false;
};
