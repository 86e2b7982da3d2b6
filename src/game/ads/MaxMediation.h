#pragma once
// MaxMediation: a complete settings record for the mediation network, kept as data only (no
// operation of the ad layer reads it; the ad manager carries its own fields). The account's
// key and ad unit ids are build settings, so a new record holds them empty.

#include <string>
#include <vector>

#include "game/ads/AdEnums.h"

struct MaxMediation {
  std::vector<std::string> TestDevices;
  bool isTestMode = false;
  bool isShowBanner = false;
  bool isShowBanner2 = false;
  MediationScreenPosition _BannerPosition = MediationScreenPosition::TopCenter;
  MediationScreenPosition _BannerPosition2 = MediationScreenPosition::TopCenter;
  MediationScreenPosition _MRecPosition = MediationScreenPosition::BottomLeft;
  /// 86 letters, digits and underscores (setting ads.mediation.sdkKey); a secret.
  std::string MaxSdkKey;
  /// Ad unit ids: 16 lower-case hexadecimal digits each.
  std::string ApplovinBannerId_1;
  std::string ApplovinBannerId_2;
  std::string ApplovinMRecId;
  std::string ApplovinInterstitialId;
  std::string ApplovinRewardedinterstitialId;
  bool IsRewardVideoShow = false;
  std::string ApplovinRewarded;
  std::string ApplovinAppOpen;
  bool isMaxBannerShowing1 = false;
  bool isMaxBannerShowing2 = false;
  bool isMaxMRecShowing = false;
};
