// Opens the Wi-Fi settings screen with an intent started from the current activity. Off
// Android the bridge raises an error, which is logged. Every bridge object is released, also
// when a later step fails. Depends on the services' Android bridge and the engine's log.
#include "game/frontend/OpenWifiSettings.h"

#include <exception>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AndroidBridge.h"

void OpenWifiSettings::OpenWiFiSettings() {
  try {
    std::shared_ptr<services::AndroidBridge> bridge = services::CurrentAndroidBridge();
    services::ScopedJavaObject activity(*bridge, bridge->CurrentActivity());
    services::ScopedJavaObject intent(*bridge,
                                      bridge->NewObject("android.content.Intent", "android.settings.WIFI_SETTINGS"));
    bridge->CallVoid(activity.get(), "startActivity", intent.get());
  } catch (const std::exception& e) {
    engine().log().Error(std::string("Failed to open WiFi settings: ") + e.what());
  } catch (...) {
    // A bridge may raise something that is not a standard exception; it still must not
    // escape the button.
    engine().log().Error("Failed to open WiFi settings: unknown error");
  }
}
