#pragma once
// Whether the game has the player's attention: the window has keyboard focus and is not
// minimised. Window events update it; a change is what the engine hears as a focus change.

#include <optional>

namespace engine {

enum class WindowFocusEvent { FocusGained, FocusLost, Minimized, Restored };

class FocusState {
 public:
  /// @brief Applies a window event; the new focus when it changed, else nothing.
  std::optional<bool> Apply(WindowFocusEvent e);
  [[nodiscard]] bool Focused() const { return keyboard_ && !minimized_; }

 private:
  bool keyboard_ = true;  // the game starts focused, as the engine's device does
  bool minimized_ = false;
};

}  // namespace engine
