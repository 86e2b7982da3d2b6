// The consent screen's pilot: finds the button that agrees and presses it after reading.
#include "app/autopilot/ConsentPilot.h"

#include "app/autopilot/ScreenReading.h"

namespace app::autopilot {

void ConsentPilot::Frame() {
  engine::Button* ok = ButtonLabelled(PressableButtons(ctx_.engine), {"ok", "accept", "agree"});
  const std::string label = ok ? LabelOf(*ok) : std::string();
  if (clicker_.Offer(ctx_, ok, kReadSeconds)) ctx_.narrator.ConsentPressed(label);
}

std::string ConsentPilot::Doing() const { return "on the consent screen " + Narrator::Quoted(Scene()); }

}  // namespace app::autopilot
