#pragma once
// What the first-person kit reads each frame, whoever produces it: the window's keyboard,
// mouse and on-screen controls, or the headless autopilot. Sources fill one snapshot per
// frame; the kit never asks a device directly, so every source plays by the same rules.
// The engine holds the current source (Engine::SetInputSource); none means no input.

#include <glm/vec2.hpp>

namespace engine {

/// @brief One frame of player input.
struct InputState {
  glm::vec2 move{0.f};    // x strafe right, y forward; each within -1..1
  glm::vec2 look{0.f};    // degrees this frame: x yaw right, y pitch up
  bool run = false;       // held
  bool interact = false;  // pressed this frame: activate the interactable in view
  bool pick = false;      // pressed this frame: pick up the "pick" object in view, or drop
  bool touch = false;     // pressed this frame: reach forward with the hands
};

/// @brief A producer of input; the player controller polls the engine's source once a frame.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// @brief The input for the frame about to update; called once per frame.
  virtual InputState Poll() = 0;
};

}  // namespace engine
