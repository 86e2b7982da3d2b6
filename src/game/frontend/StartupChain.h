#pragma once
// Picks the start-up screen that follows the timed loading screen, from the build setting
// "startup.chain": "consent" (the default) or "connectivity". It sets the build index of the
// Splash component on the same object, before that screen starts its bar.

#include <string>

#include "platform/engine/Component.h"

class StartupChain final : public engine::Component {
 public:
  static constexpr const char* kSettingKey = "startup.chain";

  /// The two screens' scene names unless the scene data says otherwise.
  static constexpr const char* kConsentScene = "Consent";
  static constexpr const char* kConnectivityScene = "Connectivity";

  /// Scene names of the two screens that may follow.
  std::string consentScene = kConsentScene;
  std::string connectivityScene = kConnectivityScene;

  void Awake() override;
};
