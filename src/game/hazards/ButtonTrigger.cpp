// Button sensor: forwards touches of the player's hands (tag "Hands") to its chain.
#include "game/hazards/ButtonTrigger.h"

#include "platform/engine/Physics.h"

void ButtonTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Hands")) return;
  // An unset link (reported by the scene check) or a chain destroyed in play: the touch goes
  // nowhere, silently.
  if (ButtonSequenceManager* chain = manager.Get()) chain->NextStep();
}
