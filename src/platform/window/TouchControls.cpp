// On-screen touch controls: layout, pointer ownership and their share of the frame's input.
#include "platform/window/TouchControls.h"

#include <algorithm>

#include "platform/window/CanvasLayout.h"

namespace engine {

void TouchControls::SetWindow(glm::vec2 window) {
  // Sized by the short side, so a thumb finds them as easily on a phone held upright.
  const float k = ShortSideScale(window);
  scale_ = k;
  layout_.stickRadius = 105.f * k;
  layout_.knobRadius = 44.f * k;
  layout_.stickCentre = {175.f * k, window.y - 175.f * k};
  layout_.buttons = {
      {TouchButton::Interact, "E", {window.x - 140.f * k, window.y - 150.f * k}, 62.f * k},
      {TouchButton::Pick, "GRAB", {window.x - 300.f * k, window.y - 95.f * k}, 50.f * k},
      {TouchButton::Hands, "HANDS", {window.x - 120.f * k, window.y - 310.f * k}, 50.f * k},
  };
  layout_.lookFromX = window.x * 0.4f;
}

bool TouchControls::Down(std::int64_t pointer, glm::vec2 p) {
  for (const auto& b : layout_.buttons)
    if (glm::distance(p, b.centre) <= b.radius) {
      held_.push_back({pointer, b.which});
      pressed_[static_cast<int>(b.which)] = true;
      return true;
    }
  // The stick takes a press a little outside its ring, so a thumb need not be exact.
  if (!stickOwner_.active && glm::distance(p, layout_.stickCentre) <= layout_.stickRadius * 1.35f) {
    stickOwner_ = {pointer, true};
    Move(pointer, p);
    return true;
  }
  if (!lookOwner_.active && p.x >= layout_.lookFromX) {
    lookOwner_ = {pointer, true};
    lookLast_ = p;
    return true;
  }
  return false;
}

void TouchControls::Move(std::int64_t pointer, glm::vec2 p) {
  if (stickOwner_.active && stickOwner_.pointer == pointer) {
    glm::vec2 d = (p - layout_.stickCentre) / std::max(layout_.stickRadius, 1.f);
    if (glm::length(d) > 1.f) d = glm::normalize(d);
    stick_ = {d.x, -d.y};  // screen y grows downwards; pushing up walks forward
  }
  if (lookOwner_.active && lookOwner_.pointer == pointer) {
    lookDelta_ += p - lookLast_;
    lookLast_ = p;
  }
}

void TouchControls::Up(std::int64_t pointer) {
  if (stickOwner_.active && stickOwner_.pointer == pointer) {
    stickOwner_.active = false;
    stick_ = {0.f, 0.f};
  }
  if (lookOwner_.active && lookOwner_.pointer == pointer) lookOwner_.active = false;
  held_.erase(std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.pointer == pointer; }),
              held_.end());
}

void TouchControls::ReleaseAll() {
  stickOwner_.active = lookOwner_.active = false;
  stick_ = {0.f, 0.f};
  held_.clear();
  lookDelta_ = {0.f, 0.f};
}

void TouchControls::Contribute(InputState& s) const {
  s.move += stick_;
  if (glm::length(s.move) > 1.f) s.move = glm::normalize(s.move);
  // Pixels are turned into degrees at the reference scale, so a swipe across the screen
  // turns as far on any window size.
  const float perPixel = lookDegreesPerPixel / std::max(scale_, 0.01f);
  s.look += glm::vec2{lookDelta_.x, -lookDelta_.y} * perPixel;
  s.interact = s.interact || pressed_[static_cast<int>(TouchButton::Interact)];
  s.pick = s.pick || pressed_[static_cast<int>(TouchButton::Pick)];
  s.touch = s.touch || pressed_[static_cast<int>(TouchButton::Hands)];
}

void TouchControls::EndFrame() {
  lookDelta_ = {0.f, 0.f};
  std::fill(std::begin(pressed_), std::end(pressed_), false);
}

bool TouchControls::IsHeld(TouchButton b) const {
  return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.which == b; });
}

}  // namespace engine
