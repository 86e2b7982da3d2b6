// The monster of the chosen game mode: reads "Mode" from Prefs at creation and shows that child
// only. Runs at creation, so the hidden monsters never start. Depends on the engine's prefs
// and log.
#include "game/hazards/ModeSelector.h"

#include <fmt/format.h>

#include <cstddef>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

int ModeSelector::ChildFor(int mode, int childCount) { return mode >= 0 && mode < childCount ? mode : 0; }

void ModeSelector::Awake() {
  const int mode = engine().prefs().GetInt(kModeKey, 0);
  const auto& children = sceneObject().Children();
  const int count = static_cast<int>(children.size());
  if (count == 0) {
    engine().log().Warning(fmt::format("ModeSelector on '{}': no children to choose from", sceneObject().Path()));
    return;
  }
  const int chosen = ChildFor(mode, count);
  if (chosen != mode)
    engine().log().Warning(fmt::format("ModeSelector on '{}': Mode {} has no child (there are {}); showing child 0",
                                       sceneObject().Path(), mode, count));
  for (int i = 0; i < count; ++i) children[static_cast<std::size_t>(i)]->SetActive(i == chosen);
}
