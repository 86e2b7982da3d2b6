// The mission list: sets up each mission's icons, ticks and doors, takes deliveries by exact
// object name and moves on to the next mission; also pause, resume, home and retry, which
// leave the scene through the shared loading routine.
#include "game/gameplay/MissionManager.h"

#include "game/gameplay/LoadingRoutine.h"
#include "game/OptionalLinks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

engine::Ref<MissionManager> MissionManager::instance;

namespace {

using optional_links::PlayOnce;
using optional_links::Show;

}  // namespace

Mission* MissionManager::CurrentMission() {
  if (currentMissionIndex < 0 || static_cast<std::size_t>(currentMissionIndex) >= missions.size()) return nullptr;
  return &missions[static_cast<std::size_t>(currentMissionIndex)];
}

const Mission* MissionManager::CurrentMission() const {
  return const_cast<MissionManager*>(this)->CurrentMission();
}

void MissionManager::Awake() { instance = this; }

void MissionManager::Start() { InitializeMission(); }

void MissionManager::OnDisable() {
  // Leaving the gameplay scene by any route passes here (the scene's objects are disabled
  // before removal), so the x-ray flag never outlives the level.
  engine().prefs().SetInt("xray", 0);
}

void MissionManager::InitializeMission() {
  collectedCount = 0;
  for (Mission& m : missions) {
    for (const auto& point : m.buttonPoints) Show(point, false);
    Show(m.dropZone, false);
    Show(m.dummyDoor, false);
    Show(m.doorAnimator, false);
  }
  Mission* current = CurrentMission();
  if (!current) return;
  Show(current->dummyDoor, true);
  Show(current->doorAnimator, false);
  // The arrays are parallel by contract (the scene check reports breaches); short or empty
  // entries are skipped rather than read past.
  for (std::size_t i = 0; i < current->items.size(); ++i) {
    MissionItem& item = current->items[i];
    item.collected = false;
    if (i < current->missionUIImageSlots.size()) {
      if (engine::Image* slot = current->missionUIImageSlots[i].Get()) {
        slot->sceneObject().SetActive(true);
        slot->sprite = item.objectSprite;
      }
    }
    if (i < current->tickObjects.size()) Show(current->tickObjects[i], false);
  }
}

bool MissionManager::CheckObject(const std::string& objectName) {
  if (Mission* current = CurrentMission()) {
    for (std::size_t i = 0; i < current->items.size(); ++i) {
      MissionItem& item = current->items[i];
      // An item already collected passes the delivery on, so a name listed twice needs two.
      if (item.collected || item.objectName != objectName) continue;
      item.collected = true;
      ++collectedCount;
      if (i < current->tickObjects.size()) Show(current->tickObjects[i], true);
      PlayAccepted();
      return true;
    }
  }
  PlayRejected();
  return false;
}

void MissionManager::CompleteCheck() {
  Mission* current = CurrentMission();
  if (!current) return;  // every mission is done: there is nothing left to complete
  if (static_cast<std::size_t>(collectedCount) < current->items.size()) return;
  for (const auto& point : current->buttonPoints) Show(point, true);
  Show(current->doorAnimator, true);
  Show(current->dummyDoor, false);
  ++currentMissionIndex;
  if (static_cast<std::size_t>(currentMissionIndex) >= missions.size()) {
    engine().log().Info("ALL MISSIONS COMPLETE");
    return;
  }
  Show(missionCompletePanel, true);
  InitializeMission();
}

void MissionManager::PlayAccepted() {
  Show(acceptedPanel, true);
  PlayOnce(audioSource, acceptedSound);
}

void MissionManager::PlayRejected() {
  Show(rejectedPanel, true);
  PlayOnce(audioSource, rejectedSound);
}

void MissionManager::Pause() {
  Show(pausePanel, true);
  engine().time().SetTimeScale(0.f);
}

void MissionManager::Resume() {
  engine().time().SetTimeScale(1.f);
  Show(pausePanel, false);
}

// Time runs again first: the bar fills by scaled frame time and would stand still at 0.
void MissionManager::Home() {
  engine().time().SetTimeScale(1.f);
  StartTask(LoadingScene("MainMenu"));
}

void MissionManager::Retry() {
  engine().time().SetTimeScale(1.f);
  StartTask(LoadingScene("Gameplay"));
}

engine::FrameTask MissionManager::LoadingScene(std::string scene) {
  return LoadingRoutine(engine(), loadingPanel, FillBar, percentageText, timeToLoad, std::move(scene));
}
