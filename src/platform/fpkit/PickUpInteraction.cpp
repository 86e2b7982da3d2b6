// Pick-up, carry and drop of "pick" objects, and letting go of one taken away. Depends on
// the player controller for input and view, and on ray casts for what is in view and for
// the surface a dropped object settles on.
#include "platform/fpkit/PickUpInteraction.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/ItemLabel.h"

namespace engine {

namespace {

SceneObject* PickableOn(SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->CompareTag(PickUpInteraction::kPickTag)) return o;
  return nullptr;
}

}  // namespace

FirstPersonController* PickUpInteraction::Controller() const { return FirstPersonController::Of(sceneObject()); }

SceneObject* PickUpInteraction::Carried() const { return carried_.Get(); }

bool PickUpInteraction::PickUp(SceneObject& object) {
  if (carried_ || !object.CompareTag(kPickTag) || !object.ActiveInHierarchy() || object.IsDestroyRequested())
    return false;
  FirstPersonController* controller = Controller();
  SceneObject& holder = controller ? controller->ViewObject() : sceneObject();
  if (&object == &holder || holder.IsDescendantOf(&object)) return false;
  carriedFrom_ = object.Parent();
  carried_ = &object;
  holder_ = &holder;
  object.SetParent(&holder, true);
  // In metres along the holder's axes, whatever its scale.
  object.SetPosition(holder.Position() + holder.Rotation() * holdOffset);
  objectInView = nullptr;
  prompt.clear();
  const std::vector<Binding> bindings = onPick;
  for (const Binding& b : bindings) InvokeBinding(engine(), b);
  return true;
}

void PickUpInteraction::Drop() {
  SceneObject* object = carried_.Get();
  SceneObject* from = carriedFrom_.Get();
  carried_ = nullptr;
  carriedFrom_ = nullptr;
  holder_ = nullptr;
  if (!object || object->IsDestroyRequested()) return;
  // Back under its old parent unless that is gone; it stays where it hung.
  object->SetParent(from && !from->IsDestroyRequested() ? from : nullptr, true);
  Settle(*object);
}

void PickUpInteraction::Update() {
  CheckStillCarried();
  FirstPersonController* controller = Controller();
  objectInView = nullptr;
  prompt.clear();
  if (!controller) return;
  const InputState& input = controller->FrameInput();
  if (!carried_) {
    if (const auto hit = controller->ViewRay(pickDistance)) objectInView = PickableOn(&hit->collider->sceneObject());
    if (SceneObject* seen = objectInView.Get()) {
      const std::string label = ItemLabel::Of(*seen);
      prompt = label.empty() ? pickPrompt : pickPrompt + " " + label;
    }
  }
  if (!input.pick) return;
  if (carried_)
    Drop();
  else if (SceneObject* target = objectInView.Get())
    PickUp(*target);
}

void PickUpInteraction::OnDisable() {
  // A pick-up that stops working does not keep an object glued to the camera.
  if (carried_) Drop();
}

void PickUpInteraction::CheckStillCarried() {
  if (!carried_) return;
  SceneObject* object = carried_.Get();
  if (object->IsDestroyRequested() || object->Parent() != holder_.Get()) {
    // Delivered, destroyed or taken by someone else: it is no longer ours to move.
    carried_ = nullptr;
    carriedFrom_ = nullptr;
    holder_ = nullptr;
    return;
  }
  if (!object->ActiveInHierarchy()) Drop();
}

void PickUpInteraction::Settle(SceneObject& object) const {
  // The lowest point of the object's own colliders rests on what is below it.
  float bottom = std::numeric_limits<float>::infinity();
  for (Collider* c : object.GetComponents<Collider>())
    if (c->IsAlive() && c->enabled()) bottom = std::min(bottom, c->Bounds().first.y);
  const glm::vec3 p = object.Position();
  if (bottom == std::numeric_limits<float>::infinity()) bottom = p.y;
  constexpr float kLift = 0.01f;  // start just above the bottom, so a floor touching it counts
  const glm::vec3 origin(p.x, bottom + kLift, p.z);
  const auto hit =
      engine().physics().Raycast(origin, glm::vec3(0.f, -1.f, 0.f), dropSearchDistance + kLift, false, &object);
  if (!hit) return;
  object.SetPosition(p + glm::vec3(0.f, hit->point.y - bottom, 0.f));
}

}  // namespace engine
