#pragma once
// The interstitial placement of a screen: each time the screen is enabled it walks its
// placement table (menu visits, the two game intros, exit, pause, fail, complete, other) and
// asks the ad manager for at most one interstitial, at the first row whose own switch and
// remote switch are both on.

#include "platform/engine/Component.h"

class ShowInterstitialAdsScipt final : public engine::Component {
 public:
  // Which placement this screen is (scene data), in declaration order.
  bool IsMainMenuOneAds = false;
  bool IsMainMenuTwoAds = false;
  bool IsMainMenuThreeAds = false;
  bool IsMainMenuFourthAds = false;
  bool IsMainMenuFiveAds = false;
  bool IsExitAds = false;
  bool IsPauesAds = false;
  bool IsLevelFailAds = false;
  bool IsLevelCompleteAds = false;
  bool IsGameOtherAds = false;
  bool IsFirstGameIntroAd = false;
  bool IsSecondGameIntroAd = false;

  /// Each enable: the placement table's walk.
  void OnEnable() override;
};
