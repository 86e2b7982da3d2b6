// The player controller: input, look, walking against the level's walls, turning to face a
// point, and the interactable in view. Depends on the engine's input source, character
// mover and ray casts.
#include "platform/fpkit/FirstPersonController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Angles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Render.h"
#include "platform/fpkit/PickUpInteraction.h"

namespace engine {

namespace {

// Turns end on a clock summed from float deltas; this keeps "0.3 s at 60 fps" at 18 frames.
constexpr double kTimeEpsilon = 1e-6;

Interactable* InteractableOn(SceneObject* o) {
  // A switch's collider may sit on a child of the object that carries the interactable.
  for (; o; o = o->Parent())
    for (Interactable* i : o->GetComponents<Interactable>())
      if (i->IsAlive() && i->isActiveAndEnabled()) return i;
  return nullptr;
}

}  // namespace

FirstPersonController* FirstPersonController::Of(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (auto* c = o->GetComponent<FirstPersonController>()) return c;
  return nullptr;
}

glm::quat FirstPersonController::BodyRotation(float yawDegrees) {
  return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f));
}

glm::quat FirstPersonController::CameraRotation(float pitchDegrees) {
  // A turn about +X by -pitch lifts +Z towards +Y.
  return glm::angleAxis(glm::radians(-pitchDegrees), glm::vec3(1.f, 0.f, 0.f));
}

glm::quat FirstPersonController::ViewRotation(float yawDegrees, float pitchDegrees) {
  return BodyRotation(yawDegrees) * CameraRotation(pitchDegrees);
}

glm::vec3 FirstPersonController::Heading(float yawDegrees) {
  const float yaw = glm::radians(yawDegrees);
  return {std::sin(yaw), 0.f, std::cos(yaw)};
}

glm::vec3 FirstPersonController::RightOf(float yawDegrees) {
  const float yaw = glm::radians(yawDegrees);
  return {std::cos(yaw), 0.f, -std::sin(yaw)};
}

void FirstPersonController::Awake() {
  if (!camera)
    if (auto* cam = sceneObject().GetComponentInChildren<Camera>(true)) camera = &cam->sceneObject();
  // Whatever way the scene placed the body is where the player looks at first.
  const glm::vec3 f = sceneObject().Forward();
  if (f.x != 0.f || f.z != 0.f) yaw_ = YawOf(f);
  if (SceneObject* cam = camera.Get(); cam && cam != &sceneObject()) {
    const glm::vec3 look = cam->LocalRotation() * glm::vec3(0.f, 0.f, 1.f);
    pitch_ = glm::degrees(std::asin(std::clamp(look.y, -1.f, 1.f)));
  }
  pitch_ = std::clamp(pitch_, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
  ApplyLook();
}

const InputState& FirstPersonController::FrameInput() {
  const std::uint64_t frame = engine().time().frameCount();
  if (inputFrame_ == frame) return input_;
  inputFrame_ = frame;
  input_ = {};
  if (!isActiveAndEnabled()) return input_;
  if (InputSource* source = engine().inputSource()) {
    // Polled even while paused, so a source that counts frames stays in step.
    InputState polled = source->Poll();
    if (engine().time().timeScale() > 0.f) input_ = polled;
  }
  return input_;
}

void FirstPersonController::SetLook(float yawDegrees, float pitchDegrees) {
  turning_ = false;
  yaw_ = WrapDegrees(yawDegrees);
  pitch_ = std::clamp(pitchDegrees, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
  ApplyLook();
}

void FirstPersonController::TurnToFace(const glm::vec3& worldPosition, float seconds) {
  const glm::vec3 body = sceneObject().Position();
  const glm::vec2 flat(worldPosition.x - body.x, worldPosition.z - body.z);
  // Straight above or below the body: no way to face it better than now.
  const float targetYaw = glm::length(flat) > 1e-4f ? YawOf(worldPosition - body) : yaw_;
  const glm::vec3 d = worldPosition - ViewOrigin();
  const float flatLen = glm::length(glm::vec2(d.x, d.z));
  float targetPitch = (flatLen > 1e-4f || std::fabs(d.y) > 1e-4f) ? PitchOf(d) : pitch_;
  targetPitch = std::clamp(targetPitch, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
  if (!(seconds > 0.f)) {
    SetLook(targetYaw, targetPitch);
    return;
  }
  turning_ = true;
  turnStart_ = engine().time().time();
  turnSeconds_ = seconds;
  turnFromYaw_ = yaw_;
  turnYawDelta_ = WrapDegrees(targetYaw - yaw_);  // the short way round
  turnFromPitch_ = pitch_;
  turnToPitch_ = targetPitch;
}

SceneObject& FirstPersonController::ViewObject() const {
  SceneObject* cam = camera.Get();
  return cam ? *cam : sceneObject();
}

glm::vec3 FirstPersonController::ViewOrigin() const { return ViewObject().Position(); }

glm::vec3 FirstPersonController::ViewDirection() const { return ViewObject().Forward(); }

std::optional<RaycastHit> FirstPersonController::ViewRay(float maxDistance) const {
  // Triggers are sensors, not things to look at; the player's own colliders (body, hands,
  // what it carries) never block its view.
  const Physics& physics = engine().physics();
  const glm::vec3 origin = ViewOrigin();
  const glm::vec3 direction = ViewDirection();
  if (!(maxDistance >= 0.f) || !std::isfinite(maxDistance))
    return physics.Raycast(origin, direction, maxDistance, false, &sceneObject());
  const ViewCast& last = lastView_;
  const bool same = last.valid && last.version == physics.Version() && maxDistance <= last.reach &&
                    std::memcmp(&last.origin, &origin, sizeof origin) == 0 &&
                    std::memcmp(&last.direction, &direction, sizeof direction) == 0;
  if (!same) {
    // The nearest hit within the longest reach is the nearest within any shorter one, or
    // there is none that near.
    float reach = maxDistance;
    if (std::isfinite(interactDistance)) reach = std::max(reach, interactDistance);
    if (const auto* pick = GetComponent<PickUpInteraction>(); pick && std::isfinite(pick->pickDistance))
      reach = std::max(reach, pick->pickDistance);
    lastView_ = {true, physics.Version(), origin, direction, reach,
                 physics.Raycast(origin, direction, reach, false, &sceneObject())};
  }
  if (lastView_.hit && lastView_.hit->distance <= maxDistance) return lastView_.hit;
  return std::nullopt;
}

void FirstPersonController::Update() {
  const InputState input = FrameInput();
  if (!turning_ && (input.look.x != 0.f || input.look.y != 0.f)) {
    yaw_ = WrapDegrees(yaw_ + input.look.x * lookSensitivity);
    const float up = invertLook ? -input.look.y : input.look.y;
    pitch_ = std::clamp(pitch_ + up * lookSensitivity, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
    ApplyLook();
  }
  Move(input);
  RefreshView();
  if (input.interact)
    if (Interactable* target = interactableInView.Get()) target->Interact();
  ShowPrompt();
}

void FirstPersonController::EngineLateUpdate() {
  if (!turning_) return;
  const double elapsed = engine().time().time() - turnStart_;
  const bool done = elapsed + kTimeEpsilon >= turnSeconds_;
  const float t = done ? 1.f : static_cast<float>(std::clamp(elapsed / turnSeconds_, 0.0, 1.0));
  const float s = t * t * (3.f - 2.f * t);  // eases in and out
  yaw_ = WrapDegrees(turnFromYaw_ + turnYawDelta_ * s);
  pitch_ = turnFromPitch_ + (turnToPitch_ - turnFromPitch_) * s;
  ApplyLook();
  if (done) turning_ = false;
}

void FirstPersonController::ApplyLook() {
  sceneObject().SetRotation(BodyRotation(yaw_));
  if (SceneObject* cam = camera.Get(); cam && cam != &sceneObject()) cam->SetLocalRotation(CameraRotation(pitch_));
}

void FirstPersonController::Move(const InputState& input) {
  glm::vec2 m = input.move;
  if (!std::isfinite(m.x) || !std::isfinite(m.y)) return;
  if (glm::length(m) > 1.f) m = glm::normalize(m);  // diagonals are no faster
  if (m.x == 0.f && m.y == 0.f) return;
  auto* mover = GetComponent<CharacterMover>();
  if (!mover) {
    if (!reportedNoMover_)
      engine().log().Error("FirstPersonController on '" + sceneObject().Path() +
                           "': no CharacterMover on the same object; the player cannot move");
    reportedNoMover_ = true;
    return;
  }
  const float speed = input.run ? runSpeed : walkSpeed;
  mover->Move((RightOf(yaw_) * m.x + Heading(yaw_) * m.y) * speed * engine().time().deltaTime());
}

void FirstPersonController::RefreshView() {
  interactableInView = nullptr;
  prompt.clear();
  const auto hit = ViewRay(interactDistance);
  if (!hit) return;
  if (Interactable* i = InteractableOn(&hit->collider->sceneObject())) {
    interactableInView = i;
    prompt = i->promptText;
  }
}

void FirstPersonController::ShowPrompt() {
  Text* label = promptLabel.Get();
  if (!label) return;
  std::string shown = prompt;
  if (shown.empty())
    if (auto* pick = GetComponent<PickUpInteraction>()) shown = pick->prompt;
  label->text = shown;
  label->sceneObject().SetActive(!shown.empty());
}

}  // namespace engine
