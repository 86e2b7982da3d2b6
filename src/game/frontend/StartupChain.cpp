// Start-up chain selection: one build setting chooses between the consent screen and the
// connectivity check; both end in the main menu. A bad setting or a scene missing from the
// build list is reported and the scene data's own target stays. Depends on the engine's
// settings, build list and log.
#include "game/frontend/StartupChain.h"

#include <fmt/format.h>

#include "game/frontend/Splash.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

void StartupChain::Awake() {
  auto* splash = GetComponent<Splash>();
  if (!splash) {
    engine().log().Error(
        fmt::format("StartupChain on '{}': no Splash component on the same object", sceneObject().Path()));
    return;
  }
  const engine::Settings& settings = engine().settings();
  const std::string chain = settings.GetString(kSettingKey, "consent");
  const std::string* next = nullptr;
  if (chain == "consent") {
    next = &consentScene;
  } else if (chain == "connectivity") {
    next = &connectivityScene;
  } else {
    engine().log().Error(fmt::format("settings: {}: {}: expected \"consent\" or \"connectivity\", found \"{}\"",
                                     settings.File().empty() ? "(no file)" : settings.File(), kSettingKey, chain));
    return;
  }
  const int index = engine().scenes().BuildIndexOf(*next);
  if (index < 0) {
    engine().log().Error(
        fmt::format("StartupChain on '{}': scene '{}' is not in the build list", sceneObject().Path(), *next));
    return;
  }
  splash->scene = index;
}
