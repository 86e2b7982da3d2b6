// Walk-in trigger: shows the current mission's button points through the mission manager's
// shared instance, then switches its own object off.
#include "game/hazards/EnterTriggerOff.h"

#include "game/gameplay/MissionManager.h"
#include "platform/engine/Physics.h"

void EnterTriggerOff::OnTriggerEnter(engine::Collider& other) {
  if (!other.sceneObject().CompareTag("Player")) return;
  // Without a manager, or after the last mission, there are no points to show; the trigger
  // still switches off, so it never fires twice.
  if (MissionManager* manager = MissionManager::instance.Get()) {
    if (Mission* mission = manager->CurrentMission()) {
      for (const auto& point : mission->buttonPoints)
        if (point) point->SetActive(true);
    }
  }
  sceneObject().SetActive(false);
}
