// Pointer presses, drags and releases on the UI's buttons and sliders.
#include "platform/window/UiPointer.h"

namespace engine {

bool UiPointer::Down(const UiFrame& frame, glm::vec2 p) {
  Cancel();
  Move(frame, p);
  const UiHit* hit = frame.HitTest(p);
  if (!hit) return false;
  if (Button* b = hit->button.Get()) {
    if (!b->interactable) return true;  // a dimmed button still takes the press
    pressed_ = b;
    return true;
  }
  if (Slider* s = hit->slider.Get()) {
    dragging_ = s;
    dragRect_ = hit->controlRect;
    s->SetValue(SliderValueAt(*s, dragRect_, p.x));
    return true;
  }
  return false;
}

void UiPointer::Move(const UiFrame& frame, glm::vec2 p) {
  const UiHit* hit = frame.HitTest(p);
  hoveredButton_ = hit ? hit->button.Get() : nullptr;
  hoveredSlider_ = hit ? hit->slider.Get() : nullptr;
  if (Slider* s = dragging_.Get()) s->SetValue(SliderValueAt(*s, dragRect_, p.x));
}

bool UiPointer::Up(const UiFrame& frame, glm::vec2 p) {
  const bool had = Holding();
  if (Button* b = pressed_.Get()) {
    const UiHit* hit = frame.HitTest(p);
    pressed_ = nullptr;
    // Click decides for itself whether the button still takes clicks (interactable, shown).
    if (hit && hit->button.Get() == b) b->Click();
  }
  dragging_ = nullptr;
  return had;
}

void UiPointer::Cancel() {
  pressed_ = nullptr;
  dragging_ = nullptr;
}

UiPointerLook UiPointer::Look() const {
  UiPointerLook look;
  look.hovered = hoveredButton_ ? static_cast<const Component*>(hoveredButton_.Get())
                                : static_cast<const Component*>(hoveredSlider_.Get());
  look.pressed =
      pressed_ ? static_cast<const Component*>(pressed_.Get()) : static_cast<const Component*>(dragging_.Get());
  return look;
}

}  // namespace engine
