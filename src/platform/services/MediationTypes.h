#pragma once
// The records the mediation network hands the game with its notifications: the impression
// record, the error record with its code, the reward, the start-up configuration, and the
// screen positions and colours its banners take.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

/// @brief Where the mediation network places a banner or medium rectangle; the numbers are the
/// network's own and are passed to it unchanged.
enum class MediationScreenPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
[[nodiscard]] std::string_view MediationScreenPositionName(MediationScreenPosition position);

/// @brief The mediation network's ad formats (which set of notifications a record belongs to).
enum class MediationAdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
[[nodiscard]] std::string_view MediationAdFormatName(MediationAdFormat format);

/// @brief The impression record of a mediation ad. Fields the network did not report are absent.
struct MediationAdInfo {
  std::optional<std::string> adUnitIdentifier;
  std::optional<std::string> adFormat;  // as the network names it ("INTER", "BANNER", ...)
  std::optional<std::string> networkName;
  std::optional<std::string> networkPlacement;
  std::optional<std::string> placement;
  double revenue = 0.0;  // US dollars, this impression
  std::optional<std::string> revenuePrecision;
};

/// @brief The mediation network's error codes; MediationErrorCodeName gives the symbolic name.
enum class MediationErrorCode : std::int32_t {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -200,
  AdDisplayFailed = -300,
  FullscreenAdAlreadyShowing = -301,
  FullscreenAdNotReady = -302,
  NetworkError = -100,
  NetworkTimeout = -101,
  NoNetwork = -102,
  InvalidAdUnit = -400,
  SdkNotInitialized = -500,
};
/// @brief The code's symbolic name ("NoFill"), or its decimal number when it has none.
[[nodiscard]] std::string MediationErrorCodeName(MediationErrorCode code);

/// @brief Why a load or a display failed.
struct MediationErrorInfo {
  MediationErrorCode code = MediationErrorCode::Unspecified;
  std::string message;
  std::int32_t mediatedNetworkErrorCode = 0;
  std::string mediatedNetworkErrorMessage;
};

/// @brief What a watched rewarded video grants.
struct MediationReward {
  std::string label;
  std::int32_t amount = 0;
};

/// @brief Handed over with the started notification.
struct MediationSdkConfiguration {
  std::string countryCode;
  bool isTestMode = false;
};

/// @brief A banner background colour, each channel 0..1.
struct MediationColor {
  float red = 0.f;
  float green = 0.f;
  float blue = 0.f;
  float alpha = 1.f;
};

}  // namespace services
