#pragma once
// The game's rule for its long-lived components (the ad manager, the remote switches, the
// analytics manager): the first one created keeps its SceneObject across scene loads, and a
// later copy destroys its own at creation. Surviving needs a root object, which the scene
// check asks for.

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeRegistry.h"

namespace long_lived {

/// @brief Creation step: true when `self` is (now) the one kept in `first`; false for a later
/// copy, whose SceneObject is destroyed at the end of the frame.
template <class T>
bool KeepFirst(T& self, engine::Ref<T>& first) {
  if (first && first.Get() != &self) {
    self.engine().Destroy(&self.sceneObject());
    return false;
  }
  first = &self;
  self.engine().DontDestroyOnLoad(&self.sceneObject());
  return true;
}

/// @brief Scene check: only a root object survives scene loads.
inline void NeedRootObject(const engine::Component& c, engine::ValidationReport& report) {
  if (c.sceneObject().Parent())
    report.Problem(c, "must sit on a root object: only root objects survive scene loads");
}

}  // namespace long_lived
