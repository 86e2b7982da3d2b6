#pragma once
// The player's settings in Prefs: their keys, first-run values and the ranges the menu's
// sliders offer. The volumes' keys are the main menu's; the view's are read by the player
// (look) and the window (brightness, by the same key).

namespace settings_keys {

inline constexpr const char* kSound = "Sound";
inline constexpr const char* kMusic = "Music";
inline constexpr float kDefaultSound = 1.f;
inline constexpr float kDefaultMusic = 0.5f;

/// Float: degrees of turn per degree of look input, times the player's own sensitivity.
inline constexpr const char* kLookSensitivity = "LookSensitivity";
inline constexpr float kDefaultLookSensitivity = 1.f;
inline constexpr float kMinLookSensitivity = 0.25f;
inline constexpr float kMaxLookSensitivity = 3.f;

/// Integer flag: 1 turns looking up and down the other way.
inline constexpr const char* kInvertLook = "InvertLook";

/// Float: how much light the 3D view gets, 1 as the house was made.
inline constexpr const char* kBrightness = "Brightness";
inline constexpr float kDefaultBrightness = 1.f;
inline constexpr float kMinBrightness = 0.5f;
inline constexpr float kMaxBrightness = 2.f;

}  // namespace settings_keys
