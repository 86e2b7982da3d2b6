#pragma once
// The player's hands: colliders tagged "Hands" on this object (or below it) that reach
// forward for a short moment on the touch input, so that button sensors (trigger volumes)
// feel the touch. Between touches the hand colliders are switched off, so walking past a
// button never presses it. Sits below the player's camera; the controller above it
// supplies the input.

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace engine {

class PlayerHands final : public Component {
 public:
  /// The tag the button sensors look for.
  static constexpr const char* kHandsTag = "Hands";

  /// How far forward the hands reach from where they rest, along the parent's forward (metres at scale 1).
  float reachDistance = 0.6f;
  /// How long a touch stays out, seconds of scaled time.
  float reachTime = 0.25f;

  [[nodiscard]] bool IsReaching() const { return reaching_; }
  /// @brief Reaches out now (what the touch input does); ignored while already reaching.
  void Reach();

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void SetHandCollidersEnabled(bool on);
  void Retract();

  glm::vec3 restPosition_{0.f};
  bool reaching_ = false;
  float remaining_ = 0.f;
};

}  // namespace engine
