// The main menu's pilot: takes the coin offer, presses Play, then picks a mode among the
// buttons that Play brought up. Depends on the coin offer and the screen reading.
#include "app/autopilot/MenuPilot.h"

#include <algorithm>

#include "app/autopilot/ScreenReading.h"

namespace app::autopilot {

MenuPilot::MenuPilot(RunContext& ctx) : ScenePilot(ctx), coins_(ctx) {
  if (ctx_.won && ctx_.config.returnToMenu) {
    ctx_.narrator.BackAtMenu();
    ctx_.Finish(true, "escaped and came back to the main menu");
  }
}

void MenuPilot::Frame() {
  // The overlay lies over the menu: its buttons are not the player's until it is done with.
  if (!played_ && coins_.Work(InScene())) return;
  const auto buttons = PressableButtons(ctx_.engine);
  if (!played_) {
    engine::Button* play = ButtonLabelled(buttons, {"play", "start"});
    const std::string label = play ? LabelOf(*play) : std::string();
    if (clicker_.Offer(ctx_, play, kReadSeconds)) {
      ctx_.narrator.MenuPressed(label);
      played_ = true;
      before_.clear();
      for (engine::Button* b : buttons) before_.emplace_back(b);
    }
    return;
  }
  if (chosen_) return;
  // The modes are the buttons the Play press brought up (going back is not a mode).
  std::vector<engine::Button*> modes;
  for (engine::Button* b : buttons) {
    const bool wasThere = std::any_of(before_.begin(), before_.end(), [b](const auto& r) { return r.Get() == b; });
    const std::string label = Lower(LabelOf(*b));
    if (!wasThere && label.find("back") == std::string::npos && label.find("continue") == std::string::npos)
      modes.push_back(b);
  }
  if (modes.empty()) return;
  if (pick_ < 0) pick_ = ctx_.rng.Range(0, static_cast<int>(modes.size()));
  engine::Button* mode = modes[static_cast<std::size_t>(pick_) % modes.size()];
  const std::string label = LabelOf(*mode);
  if (modeClicker_.Offer(ctx_, mode, kReadSeconds)) {
    ctx_.narrator.ModeChosen(label);
    chosen_ = true;
  }
}

std::string MenuPilot::Doing() const {
  if (chosen_) return "waiting for the level to load from the menu";
  if (played_) return "choosing a mode in the menu";
  return coins_.Over() ? "looking for the Play button in the menu" : coins_.Doing();
}

}  // namespace app::autopilot
