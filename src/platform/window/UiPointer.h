#pragma once
// The pointer on the UI (mouse or a finger): a press and release on the same button clicks
// it; a press on a slider drags it and every move sets its value (calling its change
// bindings). Hit-tests the frame the player is looking at.

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/window/UiFrame.h"

namespace engine {

class UiPointer {
 public:
  /// @brief A press at `p`; true when the UI takes it (a control was hit), so the game does not.
  bool Down(const UiFrame& frame, glm::vec2 p);
  /// @brief Moves the pointer: hover, and drags the held slider.
  void Move(const UiFrame& frame, glm::vec2 p);
  /// @brief Release at `p`: clicks the held button when still over it. True when the UI had
  /// the press.
  bool Up(const UiFrame& frame, glm::vec2 p);
  /// @brief Drops a press without clicking (focus lost, mode change).
  void Cancel();

  [[nodiscard]] bool Holding() const { return pressed_ || dragging_; }
  [[nodiscard]] UiPointerLook Look() const;

 private:
  Ref<Button> pressed_;
  Ref<Slider> dragging_;
  PixelRect dragRect_;
  Ref<Button> hoveredButton_;
  Ref<Slider> hoveredSlider_;
};

}  // namespace engine
