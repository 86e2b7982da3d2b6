#pragma once
// The player's body: walks and runs with the engine's CharacterMover, looks around (yaw on
// the body, pitch on the camera child), can be turned smoothly to face a point, and finds
// the interactable in view. It reads the engine's InputSource once per frame; the pick-up
// and the hands read the same frame's input through FrameInput().

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"
#include "platform/fpkit/Interactable.h"

namespace engine {

class FirstPersonController final : public Component {
 public:
  FirstPersonController() { wantsLateUpdate_ = true; }

  // Movement, metres per second.
  float walkSpeed = 2.f;
  float runSpeed = 4.f;
  // Look: input degrees are multiplied by the sensitivity; pitch stays within the limits.
  float lookSensitivity = 1.f;
  /// Up is down: looking up and down goes the other way (the player's choice in settings).
  bool invertLook = false;
  float minPitch = -80.f;
  float maxPitch = 80.f;
  /// The child that pitches and whose view finds interactables; the first Camera below when unset.
  Ref<SceneObject> camera;
  /// How far the player reaches, metres along the view.
  float interactDistance = 2.f;
  /// Optional HUD label: shows the prompt in view and is hidden when there is none.
  Ref<Text> promptLabel;

  // What a HUD and an autopilot read; refreshed every Update.
  Ref<Interactable> interactableInView;
  std::string prompt;  // interactableInView's prompt text, empty when nothing is in view

  /// @brief The nearest controller on this object or above it, or nullptr.
  [[nodiscard]] static FirstPersonController* Of(const SceneObject& object);

  // The view maths, for anyone who aims the way the controller looks: yaw turns the body
  // about +Y (0 looks down +Z), pitch turns the camera about its +X (positive looks up).
  /// @brief The body's rotation at `yawDegrees`.
  [[nodiscard]] static glm::quat BodyRotation(float yawDegrees);
  /// @brief The camera's rotation in the body at `pitchDegrees`.
  [[nodiscard]] static glm::quat CameraRotation(float pitchDegrees);
  /// @brief The view's world rotation: the body's, then the camera's in it.
  [[nodiscard]] static glm::quat ViewRotation(float yawDegrees, float pitchDegrees);
  /// @brief Where walking forward goes at `yawDegrees`: a horizontal unit vector.
  [[nodiscard]] static glm::vec3 Heading(float yawDegrees);
  /// @brief Where walking right goes at `yawDegrees`.
  [[nodiscard]] static glm::vec3 RightOf(float yawDegrees);

  /// @brief This frame's input: polled from the engine's source at most once per frame.
  /// Empty while the controller is not active or the time scale is 0 (the game is paused).
  const InputState& FrameInput();

  [[nodiscard]] float Yaw() const { return yaw_; }
  [[nodiscard]] float Pitch() const { return pitch_; }
  /// @brief Sets the view at once (pitch held within the limits); ends a turn in progress.
  void SetLook(float yawDegrees, float pitchDegrees);
  /// @brief Turns the player smoothly to face `worldPosition` over `seconds` of scaled time;
  /// look input is ignored meanwhile. Zero or less turns at once.
  void TurnToFace(const glm::vec3& worldPosition, float seconds);
  [[nodiscard]] bool IsTurning() const { return turning_; }

  /// @brief The object the view starts from: the camera, or the body without one.
  [[nodiscard]] SceneObject& ViewObject() const;
  [[nodiscard]] glm::vec3 ViewOrigin() const;
  [[nodiscard]] glm::vec3 ViewDirection() const;
  /// @brief The first solid collider along the view within `maxDistance`, the player excluded.
  /// One ray, as far as the controller and its pick-up reach, answers every ask of the same
  /// view while no collider changes (the controller's and the pick-up's in a frame).
  [[nodiscard]] std::optional<RaycastHit> ViewRay(float maxDistance) const;

  void Awake() override;
  void Update() override;

 protected:
  /// Late update: advances the turn started by TurnToFace.
  void EngineLateUpdate() override;

 private:
  void ApplyLook();
  void Move(const InputState& input);
  void RefreshView();
  void ShowPrompt();

  // The last ray along the view and what it met.
  struct ViewCast {
    bool valid = false;
    std::uint64_t version = 0;  // the physics' version it was cast in
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f};
    float reach = 0.f;
    std::optional<RaycastHit> hit;
  };
  mutable ViewCast lastView_;

  float yaw_ = 0.f;
  float pitch_ = 0.f;
  InputState input_;
  std::uint64_t inputFrame_ = 0;
  bool reportedNoMover_ = false;

  bool turning_ = false;
  double turnStart_ = 0.0;
  float turnSeconds_ = 0.f;
  float turnFromYaw_ = 0.f;
  float turnYawDelta_ = 0.f;
  float turnFromPitch_ = 0.f;
  float turnToPitch_ = 0.f;
};

}  // namespace engine
