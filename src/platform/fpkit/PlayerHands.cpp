// The hands' reach: out on the touch input, back after a short moment, colliders on only
// while out. Depends on the player controller for input and on the engine's colliders.
#include "platform/fpkit/PlayerHands.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/fpkit/FirstPersonController.h"

namespace engine {

void PlayerHands::Awake() {
  restPosition_ = sceneObject().LocalPosition();
  SetHandCollidersEnabled(false);
}

void PlayerHands::Reach() {
  if (reaching_ || !isActiveAndEnabled()) return;
  reaching_ = true;
  remaining_ = reachTime;
  // Straight ahead in the parent's axes (the camera's view), in local units of the parent.
  sceneObject().SetLocalPosition(restPosition_ + glm::vec3(0.f, 0.f, reachDistance));
  SetHandCollidersEnabled(true);
}

void PlayerHands::Update() {
  if (reaching_) {
    remaining_ -= engine().time().deltaTime();
    // Float frame deltas sum a hair off: 0.25 s at 60 fps must be 15 frames, not 16.
    constexpr float kEpsilon = 1e-6f;
    if (remaining_ <= kEpsilon) Retract();
    return;
  }
  FirstPersonController* controller = FirstPersonController::Of(sceneObject());
  if (controller && controller->FrameInput().touch) Reach();
}

void PlayerHands::OnDisable() {
  if (reaching_) Retract();
}

void PlayerHands::Retract() {
  reaching_ = false;
  remaining_ = 0.f;
  sceneObject().SetLocalPosition(restPosition_);
  SetHandCollidersEnabled(false);
}

void PlayerHands::SetHandCollidersEnabled(bool on) {
  std::vector<SceneObject*> stack{&sceneObject()};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->CompareTag(kHandsTag))
      for (Collider* c : o->GetComponents<Collider>())
        if (c->IsAlive()) c->SetEnabled(on);
    for (SceneObject* child : o->Children()) stack.push_back(child);
  }
}

}  // namespace engine
