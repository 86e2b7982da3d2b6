// Look settings on the player's controller. Depends on the kit's controller and the prefs.
#include "game/frontend/LookSettings.h"

#include "game/SettingsKeys.h"
#include "game/frontend/StoredSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/fpkit/FirstPersonController.h"

// Remembers the controller's own sensitivity on the first enable and multiplies from that base
// each time, so repeated enables do not compound: base 2 with a setting of 1.5 stays 3 and does
// not grow to 4.5.
void LookSettings::OnEnable() {
  auto* c = GetComponent<engine::FirstPersonController>();
  if (!c) return;
  if (!haveBase_) {
    base_ = c->lookSensitivity;
    haveBase_ = true;
  }
  namespace k = settings_keys;
  c->lookSensitivity =
      base_ * StoredSetting(engine(), k::kLookSensitivity, k::kDefaultLookSensitivity, k::kMinLookSensitivity,
                            k::kMaxLookSensitivity);
  c->invertLook = engine().prefs().GetInt(k::kInvertLook, 0) != 0;
}
