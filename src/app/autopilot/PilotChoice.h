#pragma once
// Which pilot drives the run this frame.
//
// The scene's own pilot is chosen when a scene loads, by the scene's name: the level, the win
// scene and the menu by the names in AutopilotConfig, the consent screen and the
// connectivity check by the names the start-up chain leads to (read from the game's
// StartupChain when its screen runs), anything else waits.
//
// Overlays come first. Something drawn above every scene, that a player has to deal with
// before the scene again (a full-screen ad: wait for it, then press its close control), gets
// a pilot of its own, asked in ForThisFrame before the scene's pilot; while it has something
// on screen it drives the frame instead, and the scene's pilot keeps its state for when the
// overlay is gone. The full-screen ad's is AdPilot.

#include <memory>
#include <string>

#include "app/autopilot/AdPilot.h"
#include "app/autopilot/RunContext.h"
#include "app/autopilot/ScenePilot.h"

namespace app::autopilot {

class PilotChoice {
 public:
  explicit PilotChoice(RunContext& ctx);

  /// @brief A scene has loaded: its pilot takes over (and may end the run at once).
  void SceneLoaded(const std::string& scene);
  /// @brief The pilot for the coming frame; nullptr before any scene has loaded.
  [[nodiscard]] ScenePilot* ForThisFrame() const;

 private:
  [[nodiscard]] std::unique_ptr<ScenePilot> ForScene(const std::string& scene);

  RunContext& ctx_;
  std::unique_ptr<AdPilot> ad_;
  std::unique_ptr<ScenePilot> scene_;
  std::string consentScene_;
  std::string connectivityScene_;
};

}  // namespace app::autopilot
