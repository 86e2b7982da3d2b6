#pragma once
// Where a canvas's elements go in a window of any shape, from a tall phone held upright to
// an ultra-wide monitor. The canvas is scaled so its whole reference rectangle fits; in a
// window narrower than the reference's aspect it is scaled up from there, at most until the
// window's short side matches the reference's, as far as its elements allow: no control may
// leave the canvas and no two elements that stand apart at the reference width may come to
// overlap. An element that still reaches past the canvas's edges (a wide text box, a
// full-width band) is pulled inside it. Pure layout: tested without a screen.

#include <glm/glm.hpp>
#include <vector>

#include "platform/window/UiFrame.h"

namespace engine {

class SceneObject;
class Canvas;
class UIElement;

/// @brief Window pixels per reference pixel for what the window draws by itself (crosshair,
/// prompt, touch controls): the window's short side over the 720 of the 1280x720 reference,
/// so they keep their size in a portrait window.
[[nodiscard]] float ShortSideScale(glm::vec2 windowPixels);

/// @brief ElementRect, pulled inside the canvas (0..canvasSize) where it reaches past an
/// edge: shifted back, and cut to the canvas's size on an axis where it is larger.
[[nodiscard]] glm::vec4 PlaceElement(const UIElement& e, glm::vec4 parentRect, glm::vec2 canvasSize);

/// @brief One element of a canvas laid out (canvas units, origin bottom-left).
struct PlacedElement {
  const UIElement* element = nullptr;
  glm::vec4 rect{0.f};       // where it is drawn and hit
  glm::vec4 unpulled{0.f};   // before PlaceElement pulled it inside (its parent pulled already)
};

/// @brief Every element below `canvasObject` (shown or not, nested canvases excepted), parents
/// before children, laid out on a canvas of `canvasSize` units.
[[nodiscard]] std::vector<PlacedElement> LayOutCanvas(const SceneObject& canvasObject, glm::vec2 canvasSize);

/// @brief The canvas's scale in `windowPixels`, judged on all its elements so it does not
/// change when a panel opens.
[[nodiscard]] CanvasScale FitCanvas(const SceneObject& canvasObject, const Canvas& canvas, glm::vec2 windowPixels);

}  // namespace engine
