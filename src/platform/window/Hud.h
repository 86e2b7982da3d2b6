#pragma once
// What the window draws over the game by itself: the crosshair with the interactable's
// prompt under it while playing, and the on-screen touch controls.

#include <string>

#include "platform/window/TouchControls.h"
#include "platform/window/UiRenderer.h"

namespace engine {

struct HudState {
  bool crosshair = false;
  std::string prompt;             // shown under the crosshair when not empty
  const TouchControls* touch = nullptr;  // drawn when set
};

void DrawHud(UiRenderer& ui, glm::vec2 windowPixels, const HudState& hud);

}  // namespace engine
