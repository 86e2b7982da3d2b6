// Button sensor: forwards touches of the player's hands (tag "Hands") to its chain.
#include "game/hazards/ButtonTrigger.h"

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"

void ButtonTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Hands")) return;
  if (ButtonSequenceManager* chain = manager.Get()) {
    chain->NextStep();
    return;
  }
  // The scene check reports an unset link; a chain destroyed in play ends up here too.
  engine().log().Warning(fmt::format("ButtonTrigger on '{}': no manager, the touch goes nowhere", sceneObject().Path()));
}
