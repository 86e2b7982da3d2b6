// The win scene's pilot: arriving is the escape; then the way back to the menu, when asked.
#include "app/autopilot/WinPilot.h"

#include "app/autopilot/ScreenReading.h"

namespace app::autopilot {

WinPilot::WinPilot(RunContext& ctx) : ScenePilot(ctx) {
  ctx_.won = true;
  ctx_.narrator.Escaped(Scene());
  if (!ctx_.config.returnToMenu) ctx_.Finish(true, "escaped");
}

void WinPilot::Frame() {
  const auto buttons = PressableButtons(ctx_.engine);
  engine::Button* back = ButtonLabelled(buttons, {"menu", "home", "back", "continue"});
  if (!back && buttons.size() == 1) back = buttons.front();
  const std::string label = back ? LabelOf(*back) : std::string();
  if (clicker_.Offer(ctx_, back, kReadSeconds)) ctx_.narrator.WinScenePressed(label);
}

std::string WinPilot::Doing() const { return "looking for the way back to the menu in the win scene"; }

}  // namespace app::autopilot
