#pragma once
// On-screen controls for touch play, drawn by the window itself (not scene objects): a move
// stick at the bottom left, a look area over the rest of the screen, and round buttons at
// the bottom right for interact, pick up / drop and the hands. Fingers and the mouse drive
// them alike; each pointer keeps the control it pressed until it is lifted.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/window/UiFrame.h"

namespace engine {

enum class TouchButton { Interact, Pick, Hands };

class TouchControls {
 public:
  static constexpr std::int64_t kMouse = -1;  // pointer id of the mouse

  struct ButtonLayout {
    TouchButton which;
    std::string_view label;
    glm::vec2 centre;  // window pixels
    float radius;
  };
  struct Layout {
    glm::vec2 stickCentre{0.f};
    float stickRadius = 0.f;
    float knobRadius = 0.f;
    std::vector<ButtonLayout> buttons;
    float lookFromX = 0.f;  // the look area is right of this, outside the buttons
  };

  /// @brief Lays the controls out for the window, sized by its short side (ShortSideScale).
  void SetWindow(glm::vec2 windowPixels);
  [[nodiscard]] const Layout& layout() const { return layout_; }

  /// @brief A pointer pressed: true when it landed on a control.
  bool Down(std::int64_t pointer, glm::vec2 p);
  void Move(std::int64_t pointer, glm::vec2 p);
  void Up(std::int64_t pointer);
  void ReleaseAll();

  /// @brief Adds this frame's stick, look and button presses to `state`.
  void Contribute(InputState& state) const;
  /// @brief Clears what counts once per frame (presses, look motion).
  void EndFrame();

  [[nodiscard]] glm::vec2 StickVector() const { return stick_; }
  [[nodiscard]] bool IsHeld(TouchButton b) const;

  /// @brief Degrees of turn per pixel dragged on the look area.
  float lookDegreesPerPixel = 0.18f;

 private:
  struct Owner {
    std::int64_t pointer = 0;
    bool active = false;
  };
  Layout layout_;
  float scale_ = 1.f;
  Owner stickOwner_, lookOwner_;
  glm::vec2 stick_{0.f};
  glm::vec2 lookLast_{0.f};
  glm::vec2 lookDelta_{0.f};  // pixels this frame
  struct Held {
    std::int64_t pointer;
    TouchButton which;
  };
  std::vector<Held> held_;
  bool pressed_[3] = {false, false, false};
};

}  // namespace engine
