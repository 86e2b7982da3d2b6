#pragma once
// Animation: controllers with boolean parameters and named states, and clip animations with
// per-clip speed. A state may carry a pose (local position/rotation) that the object eases
// to, so doors really open and buttons really move in the simulation.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

struct AnimatorState {
  std::string name;
  bool hasPose = false;
  glm::vec3 position{0.f};  // local pose the object moves to while in the state
  glm::vec3 rotation{0.f};  // Euler degrees
  float duration = 0.5f;    // seconds to reach the pose
};

/// @brief Enters `state` when boolean `parameter` becomes `value`.
struct AnimatorTransition {
  std::string parameter;
  bool value = true;
  std::string state;
};

struct AnimatorParameter {
  std::string name;
  bool value = false;
};

class Animator final : public Component {
 public:
  Animator() { wantsLateUpdate_ = true; }
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;
  float speed = 1.f;

  void Awake() override;
  /// @brief Sets a boolean parameter (an unknown name is added) and fires matching transitions.
  void SetBool(const std::string& name, bool value);
  [[nodiscard]] bool GetBool(const std::string& name) const;
  [[nodiscard]] bool HasParameter(const std::string& name) const;
  /// @brief Switches to a named state at once; an unknown state logs a warning.
  void Play(const std::string& state);
  [[nodiscard]] bool HasState(const std::string& state) const;
  [[nodiscard]] const std::string& CurrentState() const { return current_; }
  /// @brief 0..1 progress towards the current state's pose.
  [[nodiscard]] float PoseProgress() const { return progress_; }

 protected:
  void EngineLateUpdate() override;

 private:
  std::string current_;
  float progress_ = 1.f;
  glm::vec3 fromPos_{0.f};
  glm::quat fromRot_{1.f, 0.f, 0.f, 0.f};
};

struct AnimationClipInfo {
  std::string name;
  float length = 1.f;
  float speed = 1.f;
};

/// @brief Legacy-style clip player: named clips with a length and a playback speed.
class ClipAnimation final : public Component {
 public:
  ClipAnimation() { wantsLateUpdate_ = true; }
  std::vector<AnimationClipInfo> clips;

  [[nodiscard]] bool HasClip(const std::string& name) const;
  /// @brief Per-clip speed; false when there is no such clip.
  bool SetSpeed(const std::string& clip, float speed);
  bool Play(const std::string& clip);
  [[nodiscard]] bool isPlaying() const { return !playing_.empty(); }
  [[nodiscard]] const std::string& PlayingClip() const { return playing_; }

 protected:
  void EngineLateUpdate() override;

 private:
  std::string playing_;
  float position_ = 0.f;
};

}  // namespace engine
