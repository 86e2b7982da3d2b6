// Builds the frame's UI draw list and hit regions from the UI model (canvas scaling,
// layout, visibility), for the UI renderer and the pointer input.
#include "platform/window/UiFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/window/CanvasLayout.h"

namespace engine {

// Turns the scene's canvases into one list of draws and one of pointer hits, both in window pixels
// and back to front. BuildUiFrame sorts the canvases, then a Builder walks each one's object tree,
// parents first, placing elements in canvas units and converting them with CanvasToWindow. HitTest
// reads the hits from the end, so what was appended last wins. The fallback size here is chosen
// for each axis on its own and keeps the divisions in ComputeCanvasScale away from zero.
glm::vec2 UsableReference(glm::vec2 reference) {
  return {reference.x > 0.f ? reference.x : 1280.f, reference.y > 0.f ? reference.y : 720.f};
}

CanvasScale ComputeCanvasScale(glm::vec2 reference, glm::vec2 window) {
  CanvasScale s;
  const glm::vec2 ref = UsableReference(reference);
  // At least one pixel on each axis: a zero-sized window would make the scale zero, and the size
  // below would divide by it.
  const glm::vec2 win{std::max(window.x, 1.f), std::max(window.y, 1.f)};
  // The tighter axis decides. A 1280x720 reference in a 1920x720 window gives min(1.5, 1) = 1 and
  // a canvas of 1920x720, so the spare width becomes extra canvas units.
  s.scale = std::min(win.x / ref.x, win.y / ref.y);
  s.size = win / s.scale;
  return s;
}

glm::vec4 ElementRect(const UIElement& e, glm::vec4 parent) {
  if (e.stretch) return parent;
  const glm::vec2 anchorPoint = glm::vec2{parent.x, parent.y} + e.anchor * glm::vec2{parent.z, parent.w};
  // The pivot is a share of the element's own size. Anchor and pivot (0.5, 0.5) with size 200x50
  // in a 1280x720 parent give 640 - 100 = 540 and 360 - 25 = 335.
  const glm::vec2 origin = anchorPoint + e.position - e.pivot * e.size;
  return {origin.x, origin.y, e.size.x, e.size.y};
}

PixelRect CanvasToWindow(glm::vec4 r, const CanvasScale& s, glm::vec2 window) {
  PixelRect p;
  p.x = r.x * s.scale;
  p.w = r.z * s.scale;
  p.h = r.w * s.scale;
  // In the vec4, w is the height, so r.y + r.w is the top edge in canvas units, which becomes the
  // smaller y in the window. At scale 1 in a window 720 high, y 0 and height 50 give 670.
  p.y = window.y - (r.y + r.w) * s.scale;
  return p;
}

const UiHit* UiFrame::HitTest(glm::vec2 p) const {
  // The result points into `hits`, so it holds only while that vector is left unchanged.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it)
    if (it->rect.Contains(p)) return &*it;
  return nullptr;
}

float SliderValueAt(const Slider& slider, const PixelRect& rect, float x) {
  // Clamping lets a drag run past either end and stay at the end value. With rect.x 100 and width
  // 200, x = 150 gives t = 0.25, or 2.5 on a 0 to 10 slider.
  const float t = rect.w > 0.f ? std::clamp((x - rect.x) / rect.w, 0.f, 1.f) : 0.f;
  return slider.minValue + t * (slider.maxValue - slider.minValue);
}

namespace {

constexpr float kPanelShare = 0.2f;   // of the canvas area: an image this big is a panel
constexpr float kPanelAlpha = 0.5f;   // ... when it is this opaque (a faint overlay is not)

bool Shows(const SceneObject& o) { return o.IsAlive() && !o.IsTemplate() && o.IsAttached() && o.ActiveInHierarchy(); }
bool On(const Component* c) { return c && c->IsAlive() && c->enabled(); }

// One Builder serves one canvas, so a panel on one canvas does not count for buttons on another.
// The draws and hits go to the shared frame.
struct Builder {
  UiFrame& frame;
  UiPointerLook look;
  CanvasScale scale;
  float canvasArea = 1.f;
  std::vector<PixelRect> panels;  // big images drawn so far on this canvas

  struct Control {
    Button* button = nullptr;
    Slider* slider = nullptr;
    PixelRect rect;
  };

  // `control` is passed by value: a control found here reaches this object's children but not its
  // siblings.
  void Visit(const SceneObject& o, glm::vec4 parentRect, Control control, bool isCanvasRoot) {
    if (!Shows(o)) return;
    // Going on would draw the nested canvas twice, as BuildUiFrame lists enabled canvases
    // separately.
    if (!isCanvasRoot && o.GetComponent<Canvas>()) return;  // a nested canvas draws as its own canvas
    // The object's rectangle for its children: its first element, as the model lays out.
    glm::vec4 own = parentRect;
    if (const auto* first = o.GetComponent<UIElement>()) own = Place(*first, parentRect);

    // The control this object's hits belong to: its own, else the one inherited.
    for (const auto& c : o.Components()) {
      // The first enabled Button or Slider in component order wins and replaces the inherited
      // control. This pass runs before any hit is made, so an Image listed ahead of its Button
      // still belongs to it.
      if (!On(c.get())) continue;
      if (auto* b = dynamic_cast<Button*>(c.get())) {
        control = {b, nullptr, Px(Place(*b, parentRect))};
        break;
      }
      if (auto* s = dynamic_cast<Slider*>(c.get())) {
        control = {nullptr, s, Px(Place(*s, parentRect))};
        break;
      }
    }

    // Held back until the loop ends, so the tint lies over this object's own elements but under
    // its children.
    const Button* highlight = nullptr;
    for (const auto& c : o.Components()) {
      const Component* comp = c.get();
      if (!On(comp)) continue;
      const auto* e = dynamic_cast<const UIElement*>(comp);
      if (!e) continue;
      const glm::vec4 r = Place(*e, parentRect);
      const PixelRect px = Px(r);
      if (const auto* img = dynamic_cast<const Image*>(e)) {
        UiDraw d;
        d.kind = UiDrawKind::Image;
        d.rect = px;
        d.color = img->color * (img->sprite ? img->sprite->color : glm::vec4(1.f));
        // A view into the sprite's own string: the draw must not outlive the sprite or a change to
        // that name.
        d.shape = img->sprite ? std::string_view(img->sprite->shape) : std::string_view("rect");
        d.fill = img->filled ? img->fillAmount() : 1.f;
        frame.draws.push_back(d);
        // Both areas are in canvas units. On a 1280x720 canvas the limit is 184320, so a 640x300
        // image (192000) counts if its tinted alpha is high enough.
        if (r.z * r.w >= kPanelShare * canvasArea && d.color.a >= kPanelAlpha) panels.push_back(px);
      } else if (const auto* text = dynamic_cast<const Text*>(e)) {
        UiDraw d;
        d.kind = UiDrawKind::Text;
        d.rect = px;
        d.color = text->color;
        d.text = text;
        d.fontPixels = std::max(text->fontSize, 0.f) * scale.scale;
        frame.draws.push_back(d);
      } else if (const auto* slider = dynamic_cast<const Slider*>(e)) {
        AddSlider(*slider, px);
      } else if (const auto* button = dynamic_cast<const Button*>(e)) {
        highlight = button;
        // A button shown over a panel (drawn behind it, around its centre) is a menu the
        // player is using.
        const PixelRect br = Px(Place(*button, parentRect));
        const glm::vec2 centre{br.x + br.w * 0.5f, br.y + br.h * 0.5f};
        if (button->interactable)
          for (const PixelRect& panel : panels)
            if (panel.Contains(centre)) frame.panelWithButtons = true;
      }
      if (e->raycastTarget) {
        UiHit hit;
        hit.rect = px;
        hit.button = control.button;
        hit.slider = control.slider;
        hit.controlRect = control.rect;
        frame.hits.push_back(hit);
      }
    }
    if (highlight) AddHighlight(*highlight, Px(Place(*highlight, parentRect)));

    // Children come after their parent's draws and hits, so they appear in front and are hit
    // first.
    for (const SceneObject* child : o.Children()) Visit(*child, own, control, false);
  }

  PixelRect Px(glm::vec4 r) const { return CanvasToWindow(r, scale, frame.windowPixels); }
  glm::vec4 Place(const UIElement& e, glm::vec4 parentRect) const { return PlaceElement(e, parentRect, scale.size); }

  void AddSlider(const Slider& s, PixelRect px) {
    const float range = s.maxValue - s.minValue;
    // A reversed range works too: min 10, max 0 and value 5 give -5 / -10 = 0.5. An empty range
    // puts the knob at the left end.
    const float t = range != 0.f ? std::clamp((s.value() - s.minValue) / range, 0.f, 1.f) : 0.f;
    const float trackH = std::max(px.h * 0.28f, 4.f);
    PixelRect track{px.x, px.y + (px.h - trackH) * 0.5f, px.w, trackH};
    frame.draws.push_back({UiDrawKind::SliderTrack, track, {0.09f, 0.085f, 0.09f, 0.92f}, "rounded", 1.f, nullptr, 0.f});
    PixelRect fill = track;
    fill.w = track.w * t;
    frame.draws.push_back({UiDrawKind::SliderFill, fill, {0.55f, 0.09f, 0.07f, 1.f}, "rounded", 1.f, nullptr, 0.f});
    const float knob = std::clamp(px.h * 0.9f, 8.f, 64.f);
    const bool hot = look.hovered == &s || look.pressed == &s;
    // The handle is centred on the end of the fill, so half of it hangs outside the rectangle at
    // either extreme.
    PixelRect handle{px.x + px.w * t - knob * 0.5f, px.y + (px.h - knob) * 0.5f, knob, knob};
    frame.draws.push_back({UiDrawKind::SliderHandle, handle,
                           hot ? glm::vec4{0.95f, 0.92f, 0.86f, 1.f} : glm::vec4{0.78f, 0.74f, 0.68f, 1.f}, "circle", 1.f,
                           nullptr, 0.f});
  }

  void AddHighlight(const Button& b, PixelRect px) {
    glm::vec4 tint{0.f};
    // A button that is not interactable keeps its dimming even while hovered or pressed, and
    // pressed wins over hovered.
    if (!b.interactable)
      tint = {0.f, 0.f, 0.f, 0.35f};
    else if (look.pressed == &b)
      tint = {0.f, 0.f, 0.f, 0.28f};
    else if (look.hovered == &b)
      tint = {1.f, 0.92f, 0.85f, 0.12f};
    if (tint.a > 0.f) frame.draws.push_back({UiDrawKind::Highlight, px, tint, "rect", 1.f, nullptr, 0.f});
  }
};

}  // namespace

UiFrame BuildUiFrame(const Engine& engine, glm::vec2 windowPixels, UiPointerLook look) {
  UiFrame frame;
  frame.windowPixels = windowPixels;
  std::vector<std::pair<const SceneObject*, const Canvas*>> canvases;
  for (const auto& up : engine.AllObjects()) {
    const SceneObject& o = *up;
    if (!Shows(o)) continue;
    if (const auto* c = o.GetComponent<Canvas>(); On(c)) canvases.emplace_back(&o, c);
  }
  // Stable, so canvases with equal sortOrder keep the order of AllObjects.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.second->sortOrder < b.second->sortOrder; });
  for (const auto& [object, canvas] : canvases) {
    // While the game is suspended (a full-screen ad is up) only the top canvas takes the pointer.
    if (engine.Suspended() && object == canvases.back().first) frame.hits.clear();
    const CanvasScale scale = FitCanvas(*object, *canvas, windowPixels);
    Builder b{frame, look, scale, scale.size.x * scale.size.y, {}};
    b.Visit(*object, {0.f, 0.f, b.scale.size.x, b.scale.size.y}, {}, true);
  }
  return frame;
}

}  // namespace engine
