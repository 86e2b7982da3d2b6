// The door's creak when its mission opens it.
#include "game/gameplay/DoorOpenCue.h"

void DoorOpenCue::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void DoorOpenCue::Update() {
  const bool shown = door && door->ActiveInHierarchy();
  // The first look only learns the door's state: the level hides doors as it starts.
  if (seen_ && wasShown_ && !shown) {
    ++cues_;
    if (openSound && audioSource) audioSource->PlayOneShot(openSound);
  }
  wasShown_ = shown;
  seen_ = true;
}
