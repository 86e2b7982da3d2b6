// Sources that follow the stored volumes. Depends on the engine's prefs and audio sources.
#include "game/frontend/PrefsVolume.h"

#include <algorithm>
#include <cmath>

#include "game/SettingsKeys.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

float PrefsVolume::Setting() const {
  const bool music = key == settings_keys::kMusic;
  const float v = engine().prefs().GetFloat(key, music ? settings_keys::kDefaultMusic : settings_keys::kDefaultSound);
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

void PrefsVolume::OnEnable() {
  const float volume = baseVolume * Setting();
  for (engine::AudioSource* s : sceneObject().GetComponents<engine::AudioSource>()) s->SetVolume(volume);
}
