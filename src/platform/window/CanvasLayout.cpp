// Canvas scale for windows of any aspect, and elements kept inside the canvas. Reads the UI
// model's element tree only; no GL.
#include "platform/window/CanvasLayout.h"

#include <algorithm>
#include <utility>

#include "platform/engine/SceneObject.h"
#include "platform/engine/UI.h"

namespace engine {

namespace {

constexpr float kReferenceShortSide = 720.f;
constexpr float kEdgeSlack = 0.01f;  // canvas units: float noise at an edge is not leaving it
constexpr int kScaleSearchSteps = 10;

constexpr float kKeepApart = 8.f;   // canvas units kept between neighbours that had as much
constexpr float kTextInset = 16.f;  // a text box pulled in keeps its letters off the edge

// How far apart two rectangles are: positive when apart (along the axis that separates them
// most), negative when they overlap.
float Separation(glm::vec4 a, glm::vec4 b) {
  return std::max({b.x - (a.x + a.z), a.x - (b.x + b.z), b.y - (a.y + a.w), a.y - (b.y + b.w)});
}

bool Inside(glm::vec4 r, glm::vec2 size) {
  return r.x >= -kEdgeSlack && r.y >= -kEdgeSlack && r.x + r.z <= size.x + kEdgeSlack &&
         r.y + r.w <= size.y + kEdgeSlack;
}

bool IsControl(const UIElement* e) {
  return dynamic_cast<const Button*>(e) != nullptr || dynamic_cast<const Slider*>(e) != nullptr;
}

// What must keep clear of its neighbours: controls, images and text boxes with a size of
// their own (a stretched background or label goes wherever its parent goes).
bool Solid(const PlacedElement& p) {
  return !p.element->stretch && p.rect.z > 0.f && p.rect.w > 0.f;
}

void Visit(const SceneObject& o, glm::vec4 parentRect, glm::vec2 size, bool root, std::vector<PlacedElement>& out) {
  if (!o.IsAlive() || o.IsTemplate()) return;
  if (!root && o.GetComponent<Canvas>()) return;  // a nested canvas lays out on its own
  glm::vec4 own = parentRect;
  bool first = true;
  for (const auto& c : o.Components()) {
    const auto* e = dynamic_cast<const UIElement*>(c.get());
    if (!e || !e->IsAlive()) continue;
    PlacedElement p;
    p.element = e;
    p.unpulled = ElementRect(*e, parentRect);
    p.rect = PlaceElement(*e, parentRect, size);
    if (first) own = p.rect;
    first = false;
    out.push_back(p);
  }
  for (const SceneObject* child : o.Children()) Visit(*child, own, size, false, out);
}

}  // namespace

float ShortSideScale(glm::vec2 window) {
  return std::max(std::min(window.x, window.y), 1.f) / kReferenceShortSide;
}

glm::vec4 PlaceElement(const UIElement& e, glm::vec4 parentRect, glm::vec2 size) {
  glm::vec4 r = ElementRect(e, parentRect);
  const bool text = dynamic_cast<const Text*>(&e) != nullptr;
  for (int axis = 0; axis < 2; ++axis) {
    float& at = r[axis];
    float& length = r[axis + 2];
    if (at >= 0.f && at + length <= size[axis]) continue;
    const float inset = text ? std::min(kTextInset, size[axis] * 0.25f) : 0.f;
    const float room = size[axis] - 2.f * inset;
    if (length > room) {
      at = inset;
      length = room;
    } else {
      at = std::clamp(at, inset, inset + room - length);
    }
  }
  return r;
}

std::vector<PlacedElement> LayOutCanvas(const SceneObject& canvasObject, glm::vec2 size) {
  std::vector<PlacedElement> out;
  Visit(canvasObject, {0.f, 0.f, size.x, size.y}, size, true, out);
  return out;
}

CanvasScale FitCanvas(const SceneObject& canvasObject, const Canvas& canvas, glm::vec2 window) {
  const CanvasScale fit = ComputeCanvasScale(canvas.referenceSize, window);
  const glm::vec2 win = fit.size * fit.scale;  // the window, at least a pixel each way
  const glm::vec2 reference = UsableReference(canvas.referenceSize);
  const float largest = std::min(win.x, win.y) / std::min(reference.x, reference.y);
  if (largest <= fit.scale * 1.0001f) return fit;  // as wide as the reference's aspect, or wider

  // What must stay apart: siblings that stand apart in the design (a row of buttons, a label
  // beside a counter), and any two controls that do.
  const std::vector<PlacedElement> apart = LayOutCanvas(canvasObject, reference);
  struct Pair {
    std::size_t a, b;
    float gap;  // kept at least this far apart
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < apart.size(); ++i) {
    if (!Solid(apart[i])) continue;
    const SceneObject* parent = apart[i].element->sceneObject().Parent();
    for (std::size_t j = i + 1; j < apart.size(); ++j) {
      const float gap = Separation(apart[i].rect, apart[j].rect);
      if (!Solid(apart[j]) || gap <= kEdgeSlack) continue;
      const bool siblings = apart[j].element->sceneObject().Parent() == parent &&
                            &apart[j].element->sceneObject() != &apart[i].element->sceneObject();
      if (siblings || (IsControl(apart[i].element) && IsControl(apart[j].element)))
        pairs.push_back({i, j, std::min(gap, kKeepApart) - kEdgeSlack});
    }
  }
  auto keeps = [&](float scale) {
    const glm::vec2 size = win / scale;
    const std::vector<PlacedElement> placed = LayOutCanvas(canvasObject, size);
    if (placed.size() != apart.size()) return false;
    for (const PlacedElement& p : placed)
      if (IsControl(p.element) && !Inside(p.unpulled, size)) return false;
    return std::all_of(pairs.begin(), pairs.end(),
                       [&](const Pair& p) { return Separation(placed[p.a].rect, placed[p.b].rect) >= p.gap; });
  };
  float good = fit.scale;
  float bad = largest;
  if (keeps(bad)) {
    good = bad;
  } else {
    for (int i = 0; i < kScaleSearchSteps; ++i) {
      const float mid = 0.5f * (good + bad);
      (keeps(mid) ? good : bad) = mid;
    }
  }
  return {good, win / good};
}

}  // namespace engine
