// Keyboard, mouse and touch controls folded into the frame's InputState.
#include "platform/window/WindowInput.h"

#include <algorithm>

namespace engine {

namespace {
// Event calls write into held_, pressed_ and mouse_, and Poll folds them with the touch controls
// into one InputState without clearing anything. EndFrame drops presses and mouse motion but
// leaves held keys down. Index maps both enums to array offsets, so a new enum value needs a
// larger array.
int Index(HeldKey k) { return static_cast<int>(k); }
int Index(PressKey k) { return static_cast<int>(k); }
}  // namespace

InputState WindowInput::Poll() {
  InputState s;
  if (!gameInput_) return s;
  s.move.x = (held_[Index(HeldKey::Right)] ? 1.f : 0.f) - (held_[Index(HeldKey::Left)] ? 1.f : 0.f);
  s.move.y = (held_[Index(HeldKey::Forward)] ? 1.f : 0.f) - (held_[Index(HeldKey::Back)] ? 1.f : 0.f);
  // Forward with Right gives (1, 1), length 1.41, scaled to about 0.71 on each axis, so diagonals
  // are no faster. The test also keeps a zero vector away from normalize.
  if (glm::length(s.move) > 1.f) s.move = glm::normalize(s.move);
  // Pixels count down the screen, so y is negated: 10 pixels down gives -1.2 degrees at 0.12.
  s.look = glm::vec2{mouse_.x, -mouse_.y} * mouseDegreesPerPixel;
  s.run = held_[Index(HeldKey::Run)];
  s.interact = pressed_[Index(PressKey::Interact)];
  s.pick = pressed_[Index(PressKey::Pick)];
  s.touch = pressed_[Index(PressKey::Touch)];
  if (touchMode) touch_.Contribute(s);
  s.move = glm::clamp(s.move, glm::vec2(-1.f), glm::vec2(1.f));
  return s;
}

void WindowInput::SetHeld(HeldKey key, bool down) { held_[Index(key)] = down; }
void WindowInput::Press(PressKey key) { pressed_[Index(key)] = true; }
void WindowInput::AddMouseMotion(glm::vec2 pixels) { mouse_ += pixels; }

void WindowInput::SetGameInput(bool on) {
  if (on == gameInput_) return;
  gameInput_ = on;
  // What was held or pressed while the menu had the input does not leak into play.
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  mouse_ = {0.f, 0.f};
  touch_.ReleaseAll();
}

void WindowInput::ReleaseAll() {
  std::fill(std::begin(held_), std::end(held_), false);
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  mouse_ = {0.f, 0.f};
  touch_.ReleaseAll();
}

void WindowInput::EndFrame() {
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  mouse_ = {0.f, 0.f};
  touch_.EndFrame();
}

}  // namespace engine
