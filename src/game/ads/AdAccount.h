#pragma once
// AdAccount: the ad services' account values (the mediation SDK key and ad unit ids, the direct
// network's application id and ad unit ids), read from the build settings under "ads.*" and
// checked against their forms. A missing or malformed value is reported by its setting's name,
// never by its value (the key is a secret), and is left empty rather than used.

#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdmobId.h"

namespace engine {
class Settings;
}

struct AdAccount {
  std::string maxSdkKey;
  std::string lovinBanner;
  std::string lovinBanner2;
  std::string lovinMRec;
  std::string lovinInterstitial;
  std::string lovinRewarded;
  std::string lovinAppOpen;
  AdmobId admob;

  /// @brief Every value from `settings`; one line per problem in `problems`
  /// ("settings: <file>: ads.mediation.sdkKey: ...").
  [[nodiscard]] static AdAccount Read(const engine::Settings& settings, std::vector<std::string>& problems);
};

/// @brief The forms the account values take.
[[nodiscard]] bool IsMediationSdkKey(std::string_view text);   // 86 letters, digits, underscores
[[nodiscard]] bool IsMediationAdUnit(std::string_view text);   // 16 lower-case hexadecimal digits
[[nodiscard]] bool IsDirectAppId(std::string_view text);       // "ca-app-pub-" 16 digits "~" 10 digits
[[nodiscard]] bool IsDirectAdUnit(std::string_view text);      // "ca-app-pub-" 16 digits "/" 10 digits
