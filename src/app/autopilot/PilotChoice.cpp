// The pilot choice: the full-screen ad's pilot while an ad is up, else a pilot per scene
// name; the start-up screens' names come from the game's start-up chain. Depends on every
// pilot and on StartupChain.
#include "app/autopilot/PilotChoice.h"

#include "app/autopilot/ConnectivityPilot.h"
#include "app/autopilot/ConsentPilot.h"
#include "app/autopilot/GameplayPilot.h"
#include "app/autopilot/MenuPilot.h"
#include "app/autopilot/WaitingPilot.h"
#include "app/autopilot/WinPilot.h"
#include "game/frontend/StartupChain.h"

namespace app::autopilot {

PilotChoice::PilotChoice(RunContext& ctx)
    : ctx_(ctx),
      ad_(std::make_unique<AdPilot>(ctx)),
      consentScene_(StartupChain::kConsentScene),
      connectivityScene_(StartupChain::kConnectivityScene) {}

void PilotChoice::SceneLoaded(const std::string& scene) {
  // The screen that picks what follows it says where it leads.
  if (const auto* chain = ctx_.engine.FindObjectOfType<StartupChain>()) {
    consentScene_ = chain->consentScene;
    connectivityScene_ = chain->connectivityScene;
  }
  scene_ = ForScene(scene);
}

ScenePilot* PilotChoice::ForThisFrame() const {
  // Overlays first (see the header): the scene's pilot waits with its state kept.
  if (ad_->OnScreen()) return ad_.get();
  return scene_.get();
}

std::unique_ptr<ScenePilot> PilotChoice::ForScene(const std::string& scene) {
  const AutopilotConfig& c = ctx_.config;
  if (scene == c.gameplayScene) return std::make_unique<GameplayPilot>(ctx_);
  if (scene == c.winScene) return std::make_unique<WinPilot>(ctx_);
  if (scene == c.menuScene) return std::make_unique<MenuPilot>(ctx_);
  if (scene == consentScene_) return std::make_unique<ConsentPilot>(ctx_);
  if (scene == connectivityScene_) return std::make_unique<ConnectivityPilot>(ctx_);
  return std::make_unique<WaitingPilot>(ctx_);
}

}  // namespace app::autopilot
