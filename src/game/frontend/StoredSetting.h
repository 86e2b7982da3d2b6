#pragma once
// Reading a float setting from Prefs within the range the menu offers.

namespace engine {
class Engine;
}

/// @brief The float under `key`, or `def` when missing; a stored value outside lo..hi (or
/// not a number) is held within it, with a warning naming the key, and left as stored.
[[nodiscard]] float StoredSetting(engine::Engine& engine, const char* key, float def, float lo, float hi);
