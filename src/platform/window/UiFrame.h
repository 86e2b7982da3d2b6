#pragma once
// The UI of one frame in window pixels: canvases scaled from their reference size to the
// window, what to draw in order, and where the pointer can hit buttons and sliders. Built
// from the UI model after the engine's Step; the renderer draws it and the pointer input
// hit-tests it, so what is clickable is exactly what is seen.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

namespace engine {

class Engine;

/// @brief How a canvas maps onto the window: `scale` window pixels per reference pixel, chosen
/// so the whole reference rectangle fits; `size` is the window in canvas units (at least the
/// reference size on both axes), so anchors follow the window's edges.
struct CanvasScale {
  float scale = 1.f;
  glm::vec2 size{1280.f, 720.f};
};
[[nodiscard]] CanvasScale ComputeCanvasScale(glm::vec2 referenceSize, glm::vec2 windowPixels);
/// @brief The reference size a canvas lays out from: its own, 1280x720 where that is not positive.
[[nodiscard]] glm::vec2 UsableReference(glm::vec2 referenceSize);

/// @brief A rectangle in window pixels, origin top-left, y down.
struct PixelRect {
  float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
  [[nodiscard]] bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

/// @brief The element's rectangle (x, y, w, h; canvas units, origin bottom-left) inside its
/// parent's, by the model's rules: anchor point + position - pivot * size, or the parent's
/// rectangle when stretched.
[[nodiscard]] glm::vec4 ElementRect(const UIElement& e, glm::vec4 parentRect);
/// @brief Canvas units (origin bottom-left) to window pixels (origin top-left).
[[nodiscard]] PixelRect CanvasToWindow(glm::vec4 canvasRect, const CanvasScale& scale, glm::vec2 windowPixels);

enum class UiDrawKind { Image, Text, SliderTrack, SliderFill, SliderHandle, Highlight };

struct UiDraw {
  UiDrawKind kind = UiDrawKind::Image;
  PixelRect rect;
  glm::vec4 color{1.f};
  std::string_view shape = "rect";  // sprite shape of an image or a slider part
  float fill = 1.f;                 // horizontal share drawn, from the left (filled images)
  const Text* text = nullptr;       // for Text draws
  float fontPixels = 0.f;
};

/// @brief A place the pointer can hit: the element's rectangle, and the control it belongs to
/// (the nearest Button or Slider on its object or above it) if any. A hit without a control
/// still blocks what lies below.
struct UiHit {
  PixelRect rect;
  Ref<Button> button;
  Ref<Slider> slider;
  PixelRect controlRect;  // the control's own rectangle (a slider maps x along it)
};

/// @brief Which control the pointer is over and which one it holds down (for the highlight).
struct UiPointerLook {
  const Component* hovered = nullptr;
  const Component* pressed = nullptr;
};

struct UiFrame {
  glm::vec2 windowPixels{1280.f, 720.f};
  std::vector<UiDraw> draws;  // back to front
  std::vector<UiHit> hits;    // back to front
  /// True when an interactable button shows over a panel (a mostly opaque image covering a
  /// fifth of its canvas or more, drawn behind the button's centre): the player is using the
  /// UI, so the mouse is freed.
  bool panelWithButtons = false;

  /// @brief The front-most hit under `p`, or nullptr.
  [[nodiscard]] const UiHit* HitTest(glm::vec2 p) const;
};

/// @brief Lays out every enabled Canvas on an active object (by sortOrder, then creation
/// order) and its active elements with enabled components, parents before children. While
/// the engine is suspended only the top canvas has hits.
[[nodiscard]] UiFrame BuildUiFrame(const Engine& engine, glm::vec2 windowPixels, UiPointerLook look = {});

/// @brief The slider value for a pointer at x over the slider's rectangle (ends included).
[[nodiscard]] float SliderValueAt(const Slider& slider, const PixelRect& rect, float x);

}  // namespace engine
