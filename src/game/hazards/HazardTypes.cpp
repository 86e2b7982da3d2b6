// Registers the level triggers and sequences (button chain and sensors, walk-in trigger,
// x-ray flag, timed switch-off, babies' reveal): fields, operations by name, scene checks.
#include "game/hazards/HazardTypes.h"

#include <fmt/format.h>

#include <string>

#include "game/hazards/Babies.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "game/hazards/ButtonTrigger.h"
#include "game/hazards/EnterTriggerOff.h"
#include "game/hazards/OnceActive.h"
#include "game/hazards/offobject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/TypeRegistry.h"

namespace {

// Sensors react only through a trigger volume on their own object.
void CheckTriggerVolume(const engine::Component& c, engine::ValidationReport& report, const char* consequence) {
  // One trigger among several colliders is enough, so a solid collider beside it does no harm. An
  // object with no collider at all skips the loop and is reported.
  for (const engine::Collider* collider : c.sceneObject().GetComponents<engine::Collider>())
    if (collider->isTrigger) return;
  report.Problem(c, fmt::format("the object has no trigger collider; {}", consequence));
}

}  // namespace

void RegisterHazardTypes(engine::TypeRegistry& r) {
  r.Component<ButtonSequenceManager>("ButtonSequenceManager")
      .Field("button1", &ButtonSequenceManager::button1)
      .Field("button2", &ButtonSequenceManager::button2)
      .Field("button3", &ButtonSequenceManager::button3)
      .Field("doorAnimator", &ButtonSequenceManager::doorAnimator)
      .Field("triggerAudioSource", &ButtonSequenceManager::triggerAudioSource)
      .Field("triggerSound", &ButtonSequenceManager::triggerSound)
      .Field("doorAudioSource", &ButtonSequenceManager::doorAudioSource)
      .Field("doorOpenSound", &ButtonSequenceManager::doorOpenSound)
      .Op("NextStep", &ButtonSequenceManager::NextStep)
      .Validate([](const ButtonSequenceManager& c, engine::ValidationReport& rep) {
        // Only the missing animator is reported; the buttons, audio sources and sounds may stay
        // unset without a message.
        if (!c.doorAnimator)
          rep.Problem(c, "doorAnimator is not set; the third button cannot open the door");
      });

  r.Component<ButtonTrigger>("ButtonTrigger")
      .Field("manager", &ButtonTrigger::manager)
      .Validate([](const ButtonTrigger& c, engine::ValidationReport& rep) {
        // The two checks are independent, so a button with neither a manager nor a trigger
        // collider yields two problems.
        if (!c.manager) rep.Problem(c, "manager is not set; touches of this button go nowhere");
        CheckTriggerVolume(c, rep, "the button can never be touched");
      });

  r.Component<EnterTriggerOff>("EnterTriggerOff").Validate([](const EnterTriggerOff& c, engine::ValidationReport& rep) {
    CheckTriggerVolume(c, rep, "the player can never walk into it");
  });
  r.Component<OnceActive>("OnceActive");

  // The strings "offtime" and "offtime1" are also the ones OnEnable passes to Invoke and
  // CancelInvoke, so a rename has to change both places together.
  r.Component<offobject>("offobject")
      .Field("off", &offobject::off)
      .Field("destory", &offobject::destory)
      .Field("time", &offobject::time)
      .Op("offtime", &offobject::offtime)
      .Op("offtime1", &offobject::offtime1)
      .Validate([](const offobject& c, engine::ValidationReport& rep) {
        // The negated comparison also catches NaN, for which `time >= 0` is false; a plain `time <
        // 0` would let it through. Exactly 0 passes.
        if (!(c.time >= 0.f)) rep.Problem(c, fmt::format("time must be 0 seconds or more, found {}", c.time));
      });

  // The operation's name differs from its method: a caller asking for "ActivateBabies" runs
  // StartActivateBabies.
  r.Component<Babies>("Babies")
      .Field("babiesPrefab", &Babies::babiesPrefab)
      .Op("ActivateBabies", &Babies::StartActivateBabies);
}
