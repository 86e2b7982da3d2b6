#pragma once
// The UI model: canvas rectangles, images with a fill amount, text labels, sliders and
// buttons with bindings to operations by name. The renderer draws it; tests read it.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"  // OpArg

namespace engine {

/// @brief A call of a registered operation on a component of a target object.
struct Binding {
  Ref<SceneObject> target;
  std::string component;  // registered type name (or a base's name)
  std::string op;
  // The argument used is the one of the operation's kind.
  int intArg = 0;
  float floatArg = 0.f;
  bool boolArg = false;
  std::string stringArg;
};

/// @brief Calls a binding; logs an error naming the binding when its target or op is missing.
void InvokeBinding(Engine& engine, const Binding& b, const OpArg* dynamicArg = nullptr);

/// @brief Root of a UI tree, drawn over the 3D view in `sortOrder` order.
class Canvas final : public Component {
 public:
  glm::vec2 referenceSize{1280.f, 720.f};
  int sortOrder = 0;
};

/// @brief A rectangle in its parent's rectangle: anchor (0..1 of the parent), offset and size
/// in reference pixels, pivot 0..1 of itself. Every UI element derives from it.
class UIElement : public Component {
 public:
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.f};  // offset of the pivot from the anchor point, y up
  glm::vec2 size{100.f, 100.f};
  bool stretch = false;  // fill the parent rectangle (size and position ignored)
  bool raycastTarget = true;

  /// @brief (x, y, w, h) in canvas reference pixels, origin bottom-left.
  [[nodiscard]] glm::vec4 CanvasRect() const;
  /// @brief The same on a canvas laid out at `canvasSize` units (a window wider or taller
  /// than the reference: anchors follow its edges).
  [[nodiscard]] glm::vec4 CanvasRect(glm::vec2 canvasSize) const;
  [[nodiscard]] Canvas* GetCanvas() const;
};

class Image final : public UIElement {
 public:
  std::shared_ptr<const Sprite> sprite;
  glm::vec4 color{1.f};
  bool filled = false;  // horizontal fill from the left by fillAmount

  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  /// @brief Held within 0..1 (NaN counts as 0).
  void SetFillAmount(float f);

 private:
  friend void RegisterUITypes(class TypeRegistry&);
  float fillAmount_ = 1.f;
};

class Text final : public UIElement {
 public:
  std::string text;
  float fontSize = 32.f;
  glm::vec4 color{1.f};
  std::string alignment = "center";  // left, center, right
};

class Slider final : public UIElement {
 public:
  float minValue = 0.f;
  float maxValue = 1.f;
  std::vector<Binding> onValueChanged;  // float operations receive the value
  [[nodiscard]] float value() const { return value_; }
  /// @brief Held within min..max; calls the bindings when the value changes.
  void SetValue(float v);
  /// @brief Sets without calling the bindings (loading, code that mirrors a stored value).
  void SetValueWithoutNotify(float v);

 private:
  friend void RegisterUITypes(class TypeRegistry&);
  float value_ = 0.f;
};

class Button final : public UIElement {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;
  /// @brief Code that wants the click too (an overlay's own controls), run after the bindings.
  /// Not a scene field: never loaded, saved or copied by Instantiate.
  std::vector<std::function<void()>> listeners;
  /// @brief What a click or tap does: every binding in order, then every listener.
  void Click();
};

void RegisterUITypes(TypeRegistry& registry);

}  // namespace engine
