#pragma once
// A button's way to the device's Wi-Fi settings screen, through the Android bridge.

#include "platform/engine/Component.h"

class OpenWifiSettings final : public engine::Component {
 public:
  /// @brief Starts the Wi-Fi settings activity; a bridge error is logged and nothing else happens.
  void OpenWiFiSettings();
};
