// Registers the monster chooser of the game modes, with the scene check for the layout it
// relies on (one child per mode).
#include "game/hazards/ModeTypes.h"

#include <cstddef>
#include <string>

#include "game/hazards/ModeSelector.h"
#include "platform/engine/TypeRegistry.h"

void RegisterModeTypes(engine::TypeRegistry& registry) {
  registry.Component<ModeSelector>("ModeSelector").Validate([](const ModeSelector& s, engine::ValidationReport& report) {
    // The menu offers three modes (0, 1, 2); a missing child silently falls back to mode 0.
    constexpr std::size_t kMenuModes = 3;
    if (s.sceneObject().ChildCount() < kMenuModes)
      report.Problem(s, "needs one child per game mode (3), found " + std::to_string(s.sceneObject().ChildCount()));
  });
}
