#pragma once
// Reading the screen as a player does: what a button says, whether something is shown,
// which buttons can be pressed now and which of them does what a player is looking for.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"

namespace app::autopilot {

[[nodiscard]] std::string Lower(std::string s);

/// @brief The text a player reads on a button: its first shown label.
[[nodiscard]] std::string LabelOf(const engine::Button& button);

/// @brief On screen (or in the level) now: active and not on its way out.
[[nodiscard]] bool Shown(const engine::SceneObject* o);

/// @brief Buttons a player can press now, optionally only those on `panel`.
[[nodiscard]] std::vector<engine::Button*> PressableButtons(const engine::Engine& e,
                                                            const engine::SceneObject* panel = nullptr);

/// @brief The first button whose label contains one of `words` (in order of preference).
[[nodiscard]] engine::Button* ButtonLabelled(const std::vector<engine::Button*>& buttons,
                                             std::initializer_list<const char*> words);

/// @brief A button that does `op` when clicked (for unlabelled ones).
[[nodiscard]] engine::Button* ButtonDoing(const std::vector<engine::Button*>& buttons, const char* op);
/// @brief A button that does `op` with the integer argument `arg` (a reward code).
[[nodiscard]] engine::Button* ButtonDoing(const std::vector<engine::Button*>& buttons, const char* op, int arg);

}  // namespace app::autopilot
