// A player's click on a shown button: after reading it, and once more if nothing happened.
#include "app/autopilot/Clicker.h"

namespace app::autopilot {

bool Clicker::Offer(const RunContext& ctx, engine::Button* button, double dwellSeconds) {
  return Offer(ctx.Now(), button, dwellSeconds);
}

bool Clicker::Offer(double now, engine::Button* button, double dwellSeconds) {
  if (!button) {
    seen_ = nullptr;
    return false;
  }
  if (seen_.Get() != button) {
    seen_ = button;
    since_ = now;
    clickedAt_ = -1.0;
  }
  if (now - since_ < dwellSeconds) return false;
  if (clickedAt_ >= 0.0 && now - clickedAt_ < kRepeatSeconds) return false;
  clickedAt_ = now;
  button->Click();
  return true;
}

}  // namespace app::autopilot
