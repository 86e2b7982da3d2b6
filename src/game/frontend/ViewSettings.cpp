// The view settings of the menu's settings panel. Written to prefs without a flush, like the
// volumes (the store's own save keeps them). Depends on the engine's prefs and UI.
#include "game/frontend/ViewSettings.h"

#include <algorithm>
#include <cmath>

#include "game/SettingsKeys.h"
#include "game/frontend/StoredSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace k = settings_keys;

namespace {

void Store(engine::Engine& engine, const char* key, float value, float lo, float hi) {
  if (std::isfinite(value)) engine.prefs().SetFloat(key, std::clamp(value, lo, hi));
}

}  // namespace

void ViewSettings::OnEnable() {
  // Mirroring the stored values must not write them back through the change events.
  if (LookSlider)
    LookSlider->SetValueWithoutNotify(StoredSetting(engine(), k::kLookSensitivity, k::kDefaultLookSensitivity,
                                                    k::kMinLookSensitivity, k::kMaxLookSensitivity));
  if (BrightnessSlider)
    BrightnessSlider->SetValueWithoutNotify(
        StoredSetting(engine(), k::kBrightness, k::kDefaultBrightness, k::kMinBrightness, k::kMaxBrightness));
  ShowInvert();
}

void ViewSettings::LookChanged(float value) {
  Store(engine(), k::kLookSensitivity, value, k::kMinLookSensitivity, k::kMaxLookSensitivity);
}

void ViewSettings::BrightnessChanged(float value) {
  Store(engine(), k::kBrightness, value, k::kMinBrightness, k::kMaxBrightness);
}

void ViewSettings::ToggleInvert() {
  engine::Prefs& prefs = engine().prefs();
  prefs.SetInt(k::kInvertLook, prefs.GetInt(k::kInvertLook, 0) != 0 ? 0 : 1);
  ShowInvert();
}

void ViewSettings::ShowInvert() {
  if (InvertLabel) InvertLabel->text = engine().prefs().GetInt(k::kInvertLook, 0) != 0 ? invertOnText : invertOffText;
}
