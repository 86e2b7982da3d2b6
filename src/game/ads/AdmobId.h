#pragma once
// AdmobId: the direct network's identifiers the ad manager uses. A new record holds none; the
// manager fills it from the build settings (AdAccount), never from constants of the code.

#include <string>

struct AdmobId {
  /// "ca-app-pub-" + 16 digits + "~" + 10 digits; no operation reads it.
  std::string ADMOB_APP_ID;
  /// Ad unit ids: "ca-app-pub-" + 16 digits + "/" + 10 digits.
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_INTERTITIAL_AD_ID;
  std::string ADMOB_AppOpen_AD_ID;
  std::string ADMOB_AppOpen_AD_ID2;
  std::string ADMOB_AppOpen_AD_ID3;
};
