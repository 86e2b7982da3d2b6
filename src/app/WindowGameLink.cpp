// The window's link to the game: reads the first-person kit's controller and pick-up, and
// calls the mission manager's pause and resume. Depends on the kit and the gameplay folder.
#include "app/WindowGameLink.h"

#include "game/gameplay/MissionManager.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/PickUpInteraction.h"

namespace app {

bool WindowGameLink::PlayerInControl() const {
  const auto* player = engine_.FindObjectOfType<engine::FirstPersonController>();
  return player && player->enabled();
}

std::string WindowGameLink::Prompt() const {
  const auto* player = engine_.FindObjectOfType<engine::FirstPersonController>();
  if (!player || !player->enabled() || player->promptLabel) return {};
  if (!player->prompt.empty()) return player->prompt;
  if (auto* pick = player->GetComponent<engine::PickUpInteraction>(); pick && pick->enabled()) return pick->prompt;
  return {};
}

MissionManager* WindowGameLink::RunningLevel() const {
  for (MissionManager* m : engine_.FindObjectsOfType<MissionManager>())
    if (m->enabled() && !m->sceneObject().IsTemplate()) return m;
  return nullptr;
}

bool WindowGameLink::Pause() {
  MissionManager* level = RunningLevel();
  if (level) level->Pause();
  return level != nullptr;
}

bool WindowGameLink::Resume() {
  MissionManager* level = RunningLevel();
  if (level) level->Resume();
  return level != nullptr;
}

bool WindowGameLink::Paused() const {
  const MissionManager* level = RunningLevel();
  return level && level->pausePanel && level->pausePanel->ActiveInHierarchy();
}

}  // namespace app
