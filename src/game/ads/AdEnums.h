#pragma once
// The ad layer's enumerations, with the numbers scene data and the ad services use. All are
// 32-bit; no value is reserved beyond those listed.

#include <cstdint>

#include "platform/services/MediationTypes.h"

/// @brief Loading status of the direct network's banner and interstitial.
enum class AdLoadingStatus : std::int32_t { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

/// @brief The device-memory gate's result: whether the direct network may load and show.
enum class AdType : std::int32_t { NoAds = 0, Ads = 1 };

/// @brief Requested size of the direct network's banner.
enum class BannerSize : std::int32_t { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };

/// @brief Requested position of the direct network's banner.
enum class BannerPos : std::int32_t { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

/// @brief Banner positions of the direct network's settings record only.
enum class AdmobBannerPosition : std::int32_t {
  TopSmartBanner = 0,
  BottomSmartBanner = 1,
  TopCenter = 2,
  TopRight = 3,
  TopLeft = 4,
  BottomCenter = 5,
  BottomRight = 6,
  BottomLeft = 7,
  AdaptiveTop = 8,
  AdaptiveTopLeft = 9,
  AdaptiveTopRight = 10,
  AdaptiveBottom = 11,
  AdaptiveBottomLeft = 12,
  AdaptiveBottomRight = 13,
};

/// @brief Medium-rectangle positions of the direct network's settings record only.
enum class MRecAdsPosition : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

/// @brief Where the mediation network places a banner or medium rectangle: the network's own
/// numbering (TopLeft 0, TopCenter 1, ..., BottomLeft 6, BottomCenter 7, BottomRight 8).
using MediationScreenPosition = services::MediationScreenPosition;
