// Shows the current mission's drop zone, reached through MissionManager::instance.
#include "game/hazards/ShowCurrentDropZone.h"

#include "game/gameplay/MissionManager.h"

void ShowCurrentDropZone::ShowDropZone() {
  if (!MissionManager::instance) return;
  Mission* mission = MissionManager::instance->CurrentMission();
  if (mission && mission->dropZone) mission->dropZone->SetActive(true);
}
