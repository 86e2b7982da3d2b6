#pragma once
// A short shake of the object it sits on (the player's camera), felt when the player is hit.
// It moves the object's local position only, and puts it back where it was when the shake
// ends or the component is disabled; the controller's look (rotation) is untouched.

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

class CameraShake final : public Component {
 public:
  /// @brief Shakes for `seconds` of scaled time, at most `metres` off the resting place,
  /// dying away; a shake while one runs starts over at the stronger of the two.
  void Shake(float seconds, float metres);
  [[nodiscard]] bool Shaking() const { return left_ > 0.f; }
  /// @brief How far the object stands from its resting place now.
  [[nodiscard]] glm::vec3 Offset() const { return applied_; }

  /// Update phase: moves the object along the shake; paused time holds it.
  void Update() override;
  void OnDisable() override;

 private:
  void Apply(glm::vec3 offset);

  float left_ = 0.f;
  float total_ = 0.f;
  float metres_ = 0.f;
  float clock_ = 0.f;
  glm::vec3 applied_{0.f};
};

}  // namespace engine
