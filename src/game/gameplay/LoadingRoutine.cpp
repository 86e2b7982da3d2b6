// The shared loading bar: fills the bar by scaled frame time, labels it with the percentage
// of the fill before each frame's increase, and asks the engine for the target scene once
// the bar reads full. Depends only on the engine's UI model, time and scene requests.
#include "game/gameplay/LoadingRoutine.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The same holding an Image applies to its fill amount (NaN counts as 0), so a host without
// a bar still takes the same number of frames.
float HoldWithinUnit(float f) {
  if (!(f > 0.f)) return 0.f;
  return f < 1.f ? f : 1.f;
}

void Load(engine::Engine& engine, const LoadingTarget& target) {
  if (const auto* name = std::get_if<std::string>(&target))
    engine.scenes().LoadScene(*name);
  else
    engine.scenes().LoadScene(std::get<int>(target));
}

}  // namespace

engine::FrameTask LoadingRoutine(engine::Engine& engine, engine::Ref<engine::SceneObject> overlay,
                                 engine::Ref<engine::Image> bar, engine::Ref<engine::Text> label, float timeToLoad,
                                 LoadingTarget target) {
  if (overlay) overlay->SetActive(true);
  if (bar) bar->SetFillAmount(0.f);
  if (label) label->text = "0%";
  // The bar's fill amount is the progress. Without a bar the progress is kept here instead,
  // so the scene still loads after timeToLoad; it also carries on if the bar goes away.
  float fill = 0.f;
  for (;;) {
    const float f = bar ? bar->fillAmount() : fill;
    if (f >= 1.f) {
      Load(engine, target);
      co_return;
    }
    // Round to nearest with halves to even (the default rounding mode): 12.5 -> 12, 13.5 -> 14.
    const auto percent = static_cast<std::int32_t>(std::nearbyint(f * 100.f));
    // A fill time that is not positive (set from code; scenes keep it within range) would
    // never fill the bar or divide by zero: it fills in the first frame in which time runs.
    const float d = engine.time().deltaTime();
    fill = HoldWithinUnit(f + (timeToLoad > 0.f ? d / timeToLoad : (d > 0.f ? 1.f : 0.f)));
    if (bar) bar->SetFillAmount(fill);
    if (label) label->text = std::to_string(percent) + " %";
    co_await engine::NextFrame{};
  }
}
