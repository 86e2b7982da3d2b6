#pragma once
// Helpers for the level-trigger tests: move a collider in and out of a trigger volume for one
// frame each.

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

namespace hazard_test {

/// @brief Where colliders wait between touches: far from every trigger of the tests.
inline const glm::vec3 kAway{0.f, -50.f, 0.f};

/// @brief Puts `mover` on `target` for one frame, then takes it away again for one frame, so
/// the next visit is a new overlap.
inline void Visit(testing_support::TestEngine& t, engine::SceneObject& mover, const engine::SceneObject& target) {
  mover.SetPosition(target.Position());
  t.Steps(1);
  mover.SetPosition(kAway);
  t.Steps(1);
}

}  // namespace hazard_test
