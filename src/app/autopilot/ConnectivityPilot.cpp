// The connectivity check's pilot: reads the check's no-internet panel, the one thing on that
// screen a player has to notice. Depends on the check's component.
#include "app/autopilot/ConnectivityPilot.h"

#include "app/autopilot/ScreenReading.h"
#include "game/frontend/QuenbrookSplash.h"

namespace app::autopilot {

void ConnectivityPilot::Frame() {
  auto* check = ctx_.engine.FindObjectOfType<Quenbrook::Splash>();
  if (!check || !Shown(check->noInternetPanel.Get())) return;
  const auto* heading = check->noInternetPanel->GetComponentInChildren<engine::Text>();
  const std::string what = heading ? heading->text : std::string("the no-internet panel");
  ctx_.narrator.NoInternet(what);
  ctx_.Finish(false, "stopped at the connectivity check in " + Narrator::Quoted(Scene()) + ": " +
                         Narrator::Quoted(what) + " (the device is offline)");
}

std::string ConnectivityPilot::Doing() const {
  return "waiting for the connectivity check " + Narrator::Quoted(Scene());
}

}  // namespace app::autopilot
