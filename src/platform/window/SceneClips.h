#pragma once
// What the window reads of a scene through the type registry: which clips it may play.

#include <memory>
#include <vector>

#include "platform/engine/Assets.h"

namespace engine {

class Engine;

/// @brief Every clip a live component holds in a registered field (single or in a list),
/// each once: what the mixer synthesises when a scene starts.
[[nodiscard]] std::vector<std::shared_ptr<const AudioClip>> SceneClips(const Engine& engine);

}  // namespace engine
