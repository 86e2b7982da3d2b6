#pragma once
// Commands the window gives the game by name, through the type registry (the window knows
// no game classes): the pause key, and which clips a scene may play.

#include <memory>
#include <vector>

#include "platform/engine/Assets.h"

namespace engine {

class Component;
class Engine;

/// @brief The first enabled component of an active object (creation order) with a
/// no-argument operation "Pause"; null when there is none.
[[nodiscard]] Component* FindPauseTarget(const Engine& engine);
/// @brief Calls "Pause" on FindPauseTarget; false when nothing can pause.
bool CallPauseBinding(Engine& engine);

/// @brief Every clip a live component holds in a registered field (single or in a list),
/// each once: what the mixer synthesises when a scene starts.
[[nodiscard]] std::vector<std::shared_ptr<const AudioClip>> SceneClips(const Engine& engine);

}  // namespace engine
