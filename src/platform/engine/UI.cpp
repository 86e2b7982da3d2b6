// The UI model: rectangles laid out in canvas reference pixels, fill amounts, sliders and
// buttons that call operations by name through bindings. Nothing here draws; the renderer
// and tests read the state.
#include "platform/engine/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

namespace {

// Compares kinds strictly, without conversion: an int 3 does not match a Float operation.
bool ArgMatches(const OpArg& a, ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return std::holds_alternative<std::monostate>(a);
    case ArgKind::Int:
      return std::holds_alternative<int>(a);
    case ArgKind::Float:
      return std::holds_alternative<float>(a);
    case ArgKind::Bool:
      return std::holds_alternative<bool>(a);
    case ArgKind::String:
      return std::holds_alternative<std::string>(a);
  }
  return false;
}

// Reads only the binding field that belongs to the operation's kind; values in the other argument
// fields have no effect.
OpArg StoredArg(const Binding& b, ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return {};
    case ArgKind::Int:
      return b.intArg;
    case ArgKind::Float:
      return b.floatArg;
    case ArgKind::Bool:
      return b.boolArg;
    case ArgKind::String:
      return b.stringArg;
  }
  return {};
}

}  // namespace

// Target, component and operation are looked up anew on each call, and the first one missing is
// logged and ends the call. A slider at 0.4 passes 0.4 to a float operation, but an int operation
// bound to the same slider receives the binding's intArg.
void InvokeBinding(Engine& engine, const Binding& b, const OpArg* dynamicArg) {
  SceneObject* target = b.target.Get();
  if (!target) {
    engine.log().Error("binding: target of '" + b.op + "' is missing");
    return;
  }
  Component* c = target->GetComponentByTypeName(b.component);
  if (!c) {
    engine.log().Error("binding: '" + target->Path() + "' has no component '" + b.component + "' for '" + b.op + "'");
    return;
  }
  // A component without type information is reported like one that lacks the operation.
  const OpInfo* op = c->Type() ? c->Type()->FindOp(b.op) : nullptr;
  if (!op) {
    engine.log().Error("binding: component '" + b.component + "' on '" + target->Path() + "' has no operation '" +
                       b.op + "'");
    return;
  }
  // A value from the control (a slider's value) wins when the operation takes that kind.
  if (dynamicArg && ArgMatches(*dynamicArg, op->arg))
    op->call(*c, *dynamicArg);
  else
    op->call(*c, StoredArg(b, op->arg));
}

// ---------------------------------------------------------------------------------------
// Layout

glm::vec4 UIElement::CanvasRect() const {
  // Without a canvas the layout starts from an empty rectangle at the origin, where anchors have
  // no effect. A lone element of size 100 x 100 with pivot 0.5 and position 0 then gives (-50,
  // -50, 100, 100).
  const Canvas* canvas = GetCanvas();
  return canvas ? CanvasRect(canvas->referenceSize) : CanvasRect(glm::vec2(0.f));
}

// Collects the elements while walking up, then lays them out while walking back down. Ancestors
// without a UIElement are skipped, so a child is placed in the nearest ancestor rectangle that
// exists.
glm::vec4 UIElement::CanvasRect(glm::vec2 canvasSize) const {
  // Elements from this one up to the nearest canvas, innermost first; the canvas object's own
  // element (if any) still lays out inside the canvas.
  std::vector<const UIElement*> chain;
  glm::vec4 rect{0.f};
  for (const SceneObject* o = &sceneObject(); o; o = o->Parent()) {
    if (o == &sceneObject())
      chain.push_back(this);
    else if (auto* e = o->GetComponent<UIElement>())
      chain.push_back(e);
    if (o->GetComponent<Canvas>()) {
      // Uses the size passed in, not the canvas's own referenceSize, so a caller can lay out for
      // another window shape.
      rect = {0.f, 0.f, canvasSize.x, canvasSize.y};
      break;
    }
  }
  // Runs outermost first because each element needs its parent's finished rectangle. On a 1280 x
  // 720 canvas, an element with anchor and pivot 0.5, position 0 and size 100 x 100 has its anchor
  // point at (640, 360) and its origin at (590, 310).
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const UIElement& e = **it;
    // The parent's rectangle stays in `rect`, so it becomes this element's result and the frame
    // for its children; anchor and pivot are ignored as well.
    if (e.stretch) continue;
    const glm::vec2 parentOrigin{rect.x, rect.y};
    const glm::vec2 parentSize{rect.z, rect.w};
    const glm::vec2 anchorPoint = parentOrigin + e.anchor * parentSize;
    const glm::vec2 origin = anchorPoint + e.position - e.pivot * e.size;
    rect = {origin.x, origin.y, e.size.x, e.size.y};
  }
  return rect;
}

// Starts at the element's own object, so the innermost canvas wins when canvases are nested.
Canvas* UIElement::GetCanvas() const {
  for (SceneObject* o = &sceneObject(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Controls

void Image::SetFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.f : std::clamp(f, 0.f, 1.f); }

namespace {
// Orders the bounds first because std::clamp requires low <= high: 12 in the range (10, 0) gives
// 10. NaN needs its own test, since clamp would let it through.
float ClampToRange(float v, float a, float b) {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}
}  // namespace

void Slider::SetValue(float v) {
  const float next = ClampToRange(v, minValue, maxValue);
  // Compares after clamping, so pushing past the end is silent: with maximum 1 and value 1,
  // SetValue(3) calls nothing. This also ends the recursion when a handler sets the same value
  // again.
  if (next == value_) return;
  // Stored before the bindings run, so a handler that reads value() sees the new one.
  value_ = next;
  const OpArg arg = value_;
  // Copy: a handler may rewire the slider while it is being notified.
  const std::vector<Binding> bindings = onValueChanged;
  for (const auto& b : bindings) InvokeBinding(engine(), b, &arg);
}

void Slider::SetValueWithoutNotify(float v) { value_ = ClampToRange(v, minValue, maxValue); }

void Button::Click() {
  // The check is made here, so it also holds for clicks called by operation name.
  if (!interactable || !sceneObject().ActiveInHierarchy()) return;
  const std::vector<Binding> bindings = onClick;
  // Copied before any binding runs, so a listener that a binding adds or removes takes effect from
  // the next click.
  const std::vector<std::function<void()>> code = listeners;
  for (const auto& b : bindings) InvokeBinding(engine(), b);
  for (const auto& listener : code) listener();
}

// ---------------------------------------------------------------------------------------
// Registration

void RegisterUITypes(TypeRegistry& r) {
  // The onValueChanged and onClick arrays hold Bindings, whose fields are looked up through this
  // record by C++ type.
  r.Record<Binding>("Binding")
      .Field("target", &Binding::target)
      .Field("component", &Binding::component)
      .Field("op", &Binding::op)
      .Field("int", &Binding::intArg)
      .Field("float", &Binding::floatArg)
      .Field("bool", &Binding::boolArg)
      .Field("string", &Binding::stringArg);
  r.Component<Canvas>("Canvas").Field("referenceSize", &Canvas::referenceSize).Field("sortOrder", &Canvas::sortOrder);
  // The types below that name UIElement as Base inherit these fields through the base chain, so
  // they do not register them again.
  r.Component<UIElement>("UIElement")
      .Field("anchor", &UIElement::anchor)
      .Field("pivot", &UIElement::pivot)
      .Field("position", &UIElement::position)
      .Field("size", &UIElement::size)
      .Field("stretch", &UIElement::stretch)
      .Field("raycastTarget", &UIElement::raycastTarget);
  // Range applies to the field added last, so it must directly follow fillAmount.
  r.Component<Image>("Image")
      .Base<UIElement>()
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("filled", &Image::filled)
      .Field("fillAmount", &Image::fillAmount_)
      .Range(0, 1);
  r.Component<Text>("Text")
      .Base<UIElement>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment);
  // The field gives direct access to `value_`, so writing it through the registry neither clamps
  // nor calls the bindings.
  r.Component<Slider>("Slider")
      .Base<UIElement>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged);
  r.Component<Button>("Button")
      .Base<UIElement>()
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Op("Click", &Button::Click);
}

}  // namespace engine
