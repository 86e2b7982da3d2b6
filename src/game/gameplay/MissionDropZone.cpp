// Deliveries into a drop zone: an object tagged "pick" is offered to the mission manager by
// name, destroyed when accepted, and the running mission's drop zone is hidden afterwards.
#include "game/gameplay/MissionDropZone.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

void MissionDropZone::OnTriggerEnter(engine::Collider& other) {
  // Without its manager the zone has nowhere to deliver; the scene check names the fault.
  if (!missionManager) return;
  engine::SceneObject& object = other.sceneObject();
  // An object with several colliders enters once per collider; once accepted it is on its
  // way out and must not be counted again.
  if (!object.CompareTag("pick") || object.IsDestroyRequested()) return;

  if (missionManager->CheckObject(object.Name())) {
    engine().Destroy(&object);
    missionManager->CompleteCheck();
  }
  // The mission that is current after the delivery; after the last one there is none and
  // the zone keeps its state.
  if (MissionManager* manager = MissionManager::instance.Get())
    if (Mission* current = manager->CurrentMission(); current && current->dropZone)
      current->dropZone->SetActive(false);
}
