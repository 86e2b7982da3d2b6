// The window's overlays: crosshair, interaction prompt and touch controls.
#include "platform/window/Hud.h"

#include <algorithm>

#include "platform/window/CanvasLayout.h"

namespace engine {

namespace {

// The square enclosing a circle, as top-left corner and size: centre (100, 50) with radius 10
// gives {90, 40, 20, 20}.
PixelRect Around(glm::vec2 c, float r) { return {c.x - r, c.y - r, 2.f * r, 2.f * r}; }

void DrawTouch(UiRenderer& ui, const TouchControls& t, float k) {
  const auto& l = t.layout();
  ui.Rect(Around(l.stickCentre, l.stickRadius), {0.02f, 0.02f, 0.03f, 0.35f}, "circle");
  ui.Rect(Around(l.stickCentre, l.stickRadius), {0.85f, 0.8f, 0.72f, 0.22f}, "ring");
  const glm::vec2 v = t.StickVector();
  // Stick y grows upwards but pixel y grows downwards, hence the minus: a vector of (0, 1) puts
  // the knob's centre on the top of the ring.
  const glm::vec2 knob = l.stickCentre + glm::vec2{v.x, -v.y} * l.stickRadius;
  ui.Rect(Around(knob, l.knobRadius), {0.85f, 0.8f, 0.72f, 0.38f}, "circle");
  for (const auto& b : l.buttons) {
    const bool held = t.IsHeld(b.which);
    ui.Rect(Around(b.centre, b.radius), held ? glm::vec4{0.5f, 0.08f, 0.06f, 0.6f} : glm::vec4{0.02f, 0.02f, 0.03f, 0.4f},
            "circle");
    ui.Rect(Around(b.centre, b.radius), {0.85f, 0.8f, 0.72f, 0.3f}, "ring");
    ui.TextBox(Around(b.centre, b.radius), b.label, (b.label.size() > 2 ? 17.f : 30.f) * k, {0.92f, 0.88f, 0.8f, 0.85f},
               "center");
  }
}

}  // namespace

void DrawHud(UiRenderer& ui, glm::vec2 window, const HudState& hud) {
  const float k = ShortSideScale(window);
  const glm::vec2 centre = window * 0.5f;
  if (hud.crosshair) {
    // The dot never shrinks below 2 pixels in radius: at k = 0.5 the scaled 1.25 becomes 2.
    const float r = std::max(2.5f * k, 2.f);
    // Drawn first and one pixel wider, so a dark rim keeps the light dot visible on bright
    // surfaces.
    ui.Rect(Around(centre, r + 1.f), {0.f, 0.f, 0.f, 0.45f}, "circle");
    ui.Rect(Around(centre, r), {0.93f, 0.9f, 0.84f, 0.8f}, "circle");
    if (!hud.prompt.empty()) {
      // On a dark plate, so it reads over a wall lit white by the flashlight.
      const float px = 24.f * k;
      const glm::vec2 size = ui.MeasureText(hud.prompt, px);
      // Padding is 16 a side: at k = 1, text 100 wide around x = 640 gives a plate from 574 to
      // 706.
      const PixelRect plate{centre.x - size.x * 0.5f - 16.f * k, centre.y + 26.f * k, size.x + 32.f * k, size.y + 12.f * k};
      ui.Rect(plate, {0.02f, 0.015f, 0.02f, 0.62f}, "rounded");
      ui.TextBox(plate, hud.prompt, px, {0.95f, 0.92f, 0.85f, 0.95f}, "center", false);
    }
  }
  if (hud.touch) DrawTouch(ui, *hud.touch, k);
}

}  // namespace engine
