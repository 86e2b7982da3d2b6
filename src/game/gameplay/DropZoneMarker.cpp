// The drop zone's dim mark: follows the mission manager's running mission and the zone.
#include "game/gameplay/DropZoneMarker.h"

#include "game/gameplay/MissionManager.h"

bool DropZoneMarker::Wanted() const {
  const engine::SceneObject* z = zone.Get();
  const MissionManager* manager = MissionManager::instance.Get();
  const Mission* running = manager ? manager->CurrentMission() : nullptr;
  return z && running && running->dropZone.Get() == z && !z->ActiveInHierarchy();
}

void DropZoneMarker::Refresh() {
  const bool wanted = Wanted();
  for (engine::SceneObject* child : sceneObject().Children())
    if (child->ActiveSelf() != wanted) child->SetActive(wanted);
}
