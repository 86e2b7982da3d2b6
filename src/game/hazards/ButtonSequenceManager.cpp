// The three-button chain: shows only the button of the current step and, on the third touch,
// opens the big door through its animation controller's "bigdoor" parameter.
#include "game/hazards/ButtonSequenceManager.h"

#include "game/OptionalLinks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using optional_links::PlayOnce;
using optional_links::Show;

}  // namespace

void ButtonSequenceManager::OnEnable() {
  Show(button1, true);
  Show(button2, false);
  Show(button3, false);
  currentStep = 0;
}

void ButtonSequenceManager::NextStep() {
  ++currentStep;
  engine().log().Info("Button pressed! Moving to next step. ++");
  PlayOnce(triggerAudioSource, triggerSound);
  switch (currentStep) {
    case 1:
      Show(button1, false);
      Show(button2, true);
      break;
    case 2:
      Show(button2, false);
      Show(button3, true);
      break;
    case 3:
      Show(button3, false);
      // Without its door (the scene check reports the missing link) the chain just ends here,
      // silently: no door parameter and no door sound.
      if (engine::Animator* door = doorAnimator.Get()) {
        door->SetBool("bigdoor", true);
        PlayOnce(doorAudioSource, doorOpenSound);
      }
      break;
    default:
      break;  // the chain is done: later touches only log and sound
  }
}
