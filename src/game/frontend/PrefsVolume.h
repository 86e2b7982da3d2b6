#pragma once
// Makes the audio sources on its object follow the player's "Sound" or "Music" volume: each
// time it is enabled (the scene starts), every source's volume becomes baseVolume times the
// stored value.

#include <string>

#include "platform/engine/Component.h"

class PrefsVolume final : public engine::Component {
 public:
  /// "Sound" for effects and voices, "Music" for music and the house's drone.
  std::string key = "Sound";
  /// The volume at the setting's full value.
  float baseVolume = 1.f;

  void OnEnable() override;
  /// @brief The stored volume under `key` (its first-run value when there is none), 0..1.
  [[nodiscard]] float Setting() const;
};
