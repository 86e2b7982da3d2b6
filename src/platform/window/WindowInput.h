#pragma once
// The window's InputSource: keyboard and mouse, plus the on-screen touch controls, folded
// into one InputState per frame. The run loop feeds it events; the first-person kit polls
// it through the engine. Presses and mouse motion count for one frame: Poll may be called
// any number of times within a frame and EndFrame (after the engine's Step) clears them.

#include <glm/glm.hpp>

#include "platform/engine/Input.h"
#include "platform/window/TouchControls.h"

namespace engine {

enum class HeldKey { Forward, Back, Left, Right, Run };
enum class PressKey { Interact, Pick, Touch };

class WindowInput final : public InputSource {
 public:
  InputState Poll() override;

  void SetHeld(HeldKey key, bool down);
  void Press(PressKey key);
  /// @brief Relative mouse motion in pixels (x right, y down).
  void AddMouseMotion(glm::vec2 pixels);
  /// @brief While off (a menu or pause screen has the mouse) the game sees no input at all.
  void SetGameInput(bool on);
  [[nodiscard]] bool GameInput() const { return gameInput_; }
  /// @brief Keys up, presses dropped (focus lost: keys released elsewhere never come back up).
  void ReleaseAll();
  void EndFrame();

  [[nodiscard]] TouchControls& touch() { return touch_; }
  [[nodiscard]] const TouchControls& touch() const { return touch_; }
  /// @brief Whether the on-screen controls are shown and used.
  bool touchMode = false;
  /// @brief Degrees of turn per pixel of mouse motion.
  float mouseDegreesPerPixel = 0.12f;

 private:
  bool held_[5] = {false, false, false, false, false};
  bool pressed_[3] = {false, false, false};
  glm::vec2 mouse_{0.f};
  bool gameInput_ = true;
  TouchControls touch_;
};

}  // namespace engine
