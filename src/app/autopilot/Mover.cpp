// Moving the player: mesh walks, close steps, aiming, getting within reach, and composing
// the input the first-person controller reads. Depends on the controller's view maths, the
// engine's physics (is the target the first thing along the view) and navigation mesh.
#include "app/autopilot/Mover.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/LevelReading.h"
#include "platform/engine/Angles.h"
#include "platform/engine/Navigation.h"

namespace app::autopilot {

using engine::FirstPersonController;

void Mover::BeginFrame() {
  wantYaw_ = wantPitch_ = kNaN;
  wantMove_ = glm::vec3(0.f);
  wantRun_ = false;
  presses_ = {};
}

void Mover::FacePoint(const Sight& s, const glm::vec3& point) {
  Face(engine::YawOf(point - s.eye), engine::PitchOf(point - s.eye));
}

bool Mover::WalkTo(const Sight& s, const glm::vec3& goal, float arrive) {
  const PathFollower::Step step = path_.Next(ctx_.engine.navigation().Mesh(), s.feet, goal, ctx_.Now());
  if (step.remaining <= arrive) return true;
  wantMove_ = step.direction * std::min(1.f, step.remaining / (s.controller->runSpeed * kFrameStep));
  wantRun_ = step.remaining > kWalkNear;
  if (std::isnan(wantYaw_)) Face(engine::YawOf((s.feet + step.direction) - s.feet), 0.f);
  return false;
}

void Mover::StepTowards(const Sight& s, const glm::vec3& point, float speedScale) {
  const float d = Flat(s.feet, point);
  if (d < 0.01f) return;
  const float perFrame = s.controller->walkSpeed * kFrameStep;
  wantMove_ = FlatDir(s.feet, point) * std::min(speedScale, d / perFrame);
  wantRun_ = false;
}

glm::vec3 Mover::NavPoint(const glm::vec3& p) const {
  return app::autopilot::NavPoint(ctx_.engine.navigation().Mesh(), p);
}

Mover::Reach Mover::ReachFor(const Sight& s, engine::SceneObject& target, float reach, bool ready) {
  const glm::vec3 at = target.Position();
  if (!InReach(s, target, reach - kReachMargin)) {
    closeSince_ = -1.0;
    if (WalkTo(s, NavPoint(at), kArrive)) StepTowards(s, at, 0.5f);
    if (Flat(s.feet, at) < 3.f) FacePoint(s, CentreOf(target));
    return Reach::OnTheWay;
  }
  // Within reach: stand still and look at it until it is the thing in view.
  if (closeSince_ < 0.0) closeSince_ = ctx_.Now();
  if (ready) return Reach::Act;
  FacePoint(s, CentreOf(target));
  if (ctx_.Now() - closeSince_ > 1.5) {
    // Something else keeps getting in the view: step in a little.
    StepTowards(s, at, 0.3f);
    if (ctx_.Now() - closeSince_ > 4.0) return Reach::GaveUp;
  }
  return Reach::Aiming;
}

bool Mover::InReach(const Sight& s, const engine::SceneObject& target, float reach) const {
  const glm::vec3 c = CentreOf(target);
  if (glm::distance(s.eye, c) > reach) return false;
  const auto hit = ctx_.engine.physics().Raycast(s.eye, c - s.eye, reach, false, s.body);
  if (!hit) return false;
  const engine::SceneObject& o = hit->collider->sceneObject();
  return &o == &target || o.IsDescendantOf(&target);
}

Mover::Placement Mover::PlaceFor(const Sight& s, const glm::vec3& target, const glm::vec3& inView, float minPitch,
                                 float maxPitch) {
  // First the pitch that brings the point to the target's height, then the distance and
  // heading that bring it onto the target from where the player is now.
  Placement place;
  float bestErr = std::numeric_limits<float>::infinity();
  for (float p = minPitch; p <= maxPitch; p += 0.5f) {
    const float err = std::fabs(s.eye.y + (FirstPersonController::ViewRotation(0.f, p) * inView).y - target.y);
    if (err < bestErr) {
      bestErr = err;
      place.pitch = p;
    }
  }
  const glm::vec3 v = FirstPersonController::ViewRotation(0.f, place.pitch) * inView;
  const float ahead = glm::length(glm::vec2(v.x, v.z));
  const float bearing = engine::YawOf(target - s.eye);
  place.yaw = bearing - engine::YawOf(v);
  const glm::vec3 eye = target - FirstPersonController::Heading(bearing) * ahead;
  place.stand = glm::vec3(eye.x - (s.eye.x - s.feet.x), s.feet.y, eye.z - (s.eye.z - s.feet.z));
  return place;
}

engine::InputState Mover::Compose(const Sight& s) const {
  const FirstPersonController& c = *s.controller;
  engine::InputState input = presses_;
  float yaw = c.Yaw();
  const float sensitivity = std::fabs(c.lookSensitivity) > 1e-4f ? c.lookSensitivity : 1.f;
  if (!c.IsTurning()) {
    if (!std::isnan(wantYaw_)) {
      const float turn = std::clamp(engine::WrapDegrees(wantYaw_ - c.Yaw()), -maxTurn_, maxTurn_);
      input.look.x = turn / sensitivity;
      yaw = engine::WrapDegrees(yaw + turn);
    }
    if (!std::isnan(wantPitch_)) {
      const float lo = std::min(c.minPitch, c.maxPitch), hi = std::max(c.minPitch, c.maxPitch);
      const float turn = std::clamp(std::clamp(wantPitch_, lo, hi) - c.Pitch(), -maxTurn_, maxTurn_);
      input.look.y = (c.invertLook ? -turn : turn) / sensitivity;  // a player with inverted look pushes the other way
    }
  }
  // A press wants the view it was aimed with: nothing moves in that frame.
  if (input.pick || input.interact || input.touch) {
    input.look = glm::vec2(0.f);
    return input;
  }
  // The controller turns first, then walks along its new heading: move in its axes.
  input.move = glm::vec2(glm::dot(wantMove_, FirstPersonController::RightOf(yaw)),
                         glm::dot(wantMove_, FirstPersonController::Heading(yaw)));
  input.run = wantRun_;
  return input;
}

}  // namespace app::autopilot
