#pragma once
// CharacterMover: moves its object like a walking body, an upright cylinder that slides along
// the static solid colliders instead of passing through them.

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

class CharacterMover final : public Component {
 public:
  float radius = 0.3f;
  float height = 1.8f;
  /// @brief Moves by `delta` (world), sliding along walls; returns the distance actually moved.
  float Move(const glm::vec3& delta);
};

}  // namespace engine
