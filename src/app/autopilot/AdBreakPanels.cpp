// The ad break's panel: noticed, a close control chosen by seed, pressed after a read.
// Depends on the game's ad break component for its panels, and on the screen reading.
#include "app/autopilot/AdBreakPanels.h"

#include "app/autopilot/ScreenReading.h"
#include "game/placements/InapLoop.h"

namespace app::autopilot {

namespace {
// Its own stream of the run's seed: which button ends a break leaves the level's choices alone.
constexpr std::uint64_t kBreakStream = 0x627265616b730001ULL;
constexpr const char* kCloseOps[] = {"InapCross", "Cross"};
}  // namespace

AdBreakPanels::AdBreakPanels(RunContext& ctx) : ctx_(ctx), rng_(ctx.config.seed ^ kBreakStream) {}

std::optional<Activity> AdBreakPanels::Frame() {
  engine::SceneObject* panel = nullptr;
  for (const InapLoop* loop : ctx_.engine.FindObjectsOfType<InapLoop>())
    for (const auto& p : loop->inappanels)
      if (Shown(p.Get())) panel = p.Get();
  if (!panel) {
    panel_ = nullptr;
    return std::nullopt;
  }
  if (panel_.Get() != panel) {
    panel_ = panel;
    op_ = kCloseOps[rng_.Range(0, 2)];
    clicker_ = Clicker{};
    ctx_.narrator.AdBreakShown(panel->Name());
  }
  const auto buttons = PressableButtons(ctx_.engine, panel);
  engine::Button* close = ButtonDoing(buttons, op_);
  // A panel with only the other close control: that one, rather than waiting for ever.
  if (!close)
    for (const char* op : kCloseOps)
      if (!close && (close = ButtonDoing(buttons, op))) op_ = op;
  if (!close) return Activity("in an ad break whose panel has no close button");
  const std::string label = LabelOf(*close);
  if (clicker_.Offer(ctx_, close, kReadSeconds)) ctx_.narrator.AdBreakEnded(label, op_);
  return Activity("taking the ad break");
}

}  // namespace app::autopilot
