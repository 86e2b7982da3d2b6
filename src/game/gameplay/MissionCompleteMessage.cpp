// The mission-complete line, chosen from the mission manager's progress when the panel shows.
#include "game/gameplay/MissionCompleteMessage.h"

#include "game/gameplay/MissionManager.h"

void MissionCompleteMessage::OnEnable() {
  const MissionManager* manager = MissionManager::instance.Get();
  engine::Text* text = label.Get();
  if (!manager || !text) return;
  // The panel is shown after the manager has moved on to the next mission.
  const int done = manager->currentMissionIndex - 1;
  if (done >= 0 && static_cast<std::size_t>(done) < messages.size() && !messages[static_cast<std::size_t>(done)].empty())
    text->text = messages[static_cast<std::size_t>(done)];
}
