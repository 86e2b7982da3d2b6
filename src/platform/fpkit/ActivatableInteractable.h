#pragma once
// The base of interactables that decide for themselves whether an activation counts (a
// switch that is still moving ignores presses). The interact input only fires the
// activation event; the bound operation of the derived component runs the standard
// interaction step once it accepts the press, so an ignored press makes no sound.

#include "platform/fpkit/Interactable.h"

namespace engine {

class ActivatableInteractable : public Interactable {
 public:
  void Interact() override { FireActivation(); }
};

}  // namespace engine
