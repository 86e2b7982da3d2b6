// Registration of the first-person kit: controller, interactables, pick-up, hands, with the
// checks the scene validator runs on them. The activation and pick bindings are checked by
// the validator's binding walk like any button's.
#include "platform/fpkit/KitTypes.h"

#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/fpkit/ActivatableInteractable.h"
#include "platform/fpkit/CameraShake.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/Interactable.h"
#include "platform/fpkit/ItemLabel.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "platform/fpkit/PlayerHands.h"

namespace engine {

namespace {

// Depth-first search that starts at the object itself and stops at the first match. The tag and
// the collider must sit on the same object: a tagged parent whose only collider is on an untagged
// child does not count.
bool HasHandCollider(const SceneObject& o) {
  if (o.CompareTag(PlayerHands::kHandsTag) && o.GetComponent<Collider>()) return true;
  // Untagged objects are searched through as well, so the hand may hang at any depth.
  for (const SceneObject* child : o.Children())
    if (HasHandCollider(*child)) return true;
  return false;
}

}  // namespace

void RegisterKitTypes(engine::TypeRegistry& r) {
  // Interact is virtual, so a call through this member pointer runs the override of a derived
  // component.
  r.Component<Interactable>("Interactable")
      .Field("promptText", &Interactable::promptText)
      .Field("interactionSound", &Interactable::interactionSound)
      .Field("audioSource", &Interactable::audioSource)
      .Field("onActivate", &Interactable::onActivate)
      .Op("Interact", &Interactable::Interact)
      .Validate([](const Interactable& i, ValidationReport& rep) {
        // Without a source the sound is skipped at run time, silently, like every optional link;
        // a sound chosen in the scene with nothing to play it is a slip worth naming.
        if (i.interactionSound && !i.audioSource && !i.sceneObject().GetComponent<AudioSource>())
          rep.Problem(i, "interactionSound is set but there is no AudioSource to play it: set 'audioSource' or add one");
      });
  r.Component<ActivatableInteractable>("ActivatableInteractable")
      .Base<Interactable>()
      .Validate([](const ActivatableInteractable& a, ValidationReport& rep) {
        // Interact() of this type only fires the event, so with no bindings a press does not even
        // play the sound. A plain Interactable still plays its sound, hence no such check above.
        if (a.onActivate.empty()) rep.Problem(a, "onActivate is empty: activating it does nothing");
      });

  // The two pitch ranges meet at 0, so values inside them keep minPitch <= maxPitch and a level
  // view reachable. interactableInView and prompt are left out because every Update rebuilds them.
  r.Component<FirstPersonController>("FirstPersonController")
      .Field("walkSpeed", &FirstPersonController::walkSpeed)
      .Range(0, 20)
      .Field("runSpeed", &FirstPersonController::runSpeed)
      .Range(0, 20)
      .Field("lookSensitivity", &FirstPersonController::lookSensitivity)
      .Range(0, 10)
      .Field("invertLook", &FirstPersonController::invertLook)
      .Field("minPitch", &FirstPersonController::minPitch)
      .Range(-90, 0)
      .Field("maxPitch", &FirstPersonController::maxPitch)
      .Range(0, 90)
      .Field("camera", &FirstPersonController::camera)
      .Field("interactDistance", &FirstPersonController::interactDistance)
      .Range(0, 20)
      .Field("promptLabel", &FirstPersonController::promptLabel)
      .Validate([](const FirstPersonController& c, ValidationReport& rep) {
        // Move() looks for the mover on this object alone; without one it logs a single error and
        // the player stays put, though looking around still works.
        if (!c.sceneObject().GetComponent<CharacterMover>())
          rep.Problem(c, "needs a CharacterMover on the same object to walk");
        // The same search as in Awake(), so what passes here is what Awake() will find. Without a
        // camera the view falls back to the body and pitch is never applied.
        if (!c.camera && !c.sceneObject().GetComponentInChildren<Camera>(true))
          rep.Problem(c, "has no camera: set 'camera' or put a Camera below the player");
      });

  // An empty label is valid: the pick-up then shows its pickPrompt alone.
  r.Component<ItemLabel>("ItemLabel").Field("label", &ItemLabel::label);
  // No fields, since strength and length arrive with each Shake() call.
  r.Component<CameraShake>("CameraShake");

  // Drop can be bound even when nothing is carried, as it then returns without effect. holdOffset
  // has no range because its parts may be negative.
  r.Component<PickUpInteraction>("PickUpInteraction")
      .Field("pickDistance", &PickUpInteraction::pickDistance)
      .Range(0, 20)
      .Field("holdOffset", &PickUpInteraction::holdOffset)
      .Field("dropSearchDistance", &PickUpInteraction::dropSearchDistance)
      .Range(0, 100)
      .Field("pickPrompt", &PickUpInteraction::pickPrompt)
      .Field("onPick", &PickUpInteraction::onPick)
      .Op("Drop", &PickUpInteraction::Drop)
      .Validate([](const PickUpInteraction& p, ValidationReport& rep) {
        // Without a controller Update() returns before it reads any input, so nothing could be
        // picked up or dropped by the player.
        if (!FirstPersonController::Of(p.sceneObject()))
          rep.Problem(p, "needs a FirstPersonController on the same object or above it");
      });

  r.Component<PlayerHands>("PlayerHands")
      .Field("reachDistance", &PlayerHands::reachDistance)
      .Range(0, 5)
      .Field("reachTime", &PlayerHands::reachTime)
      .Range(0.01, 5)
      .Op("Reach", &PlayerHands::Reach)
      .Validate([](const PlayerHands& h, ValidationReport& rep) {
        // Of() begins at the object itself, so a controller beside the hands passes too.
        if (!FirstPersonController::Of(h.sceneObject())) rep.Problem(h, "needs a FirstPersonController above it");
        if (!HasHandCollider(h.sceneObject()))
          rep.Problem(h, "has no collider on an object tagged \"Hands\" here or below: no button can feel a touch");
      });
}

}  // namespace engine
