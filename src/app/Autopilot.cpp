// The autopilot: between frames it notes scene loads, ends a run that took too long or that
// the game quit, and lets the chosen pilot decide the frame's input; presses last one poll.
// The pilots, the level's parts and the narration live in autopilot/.
#include "app/Autopilot.h"

#include <fmt/format.h>

#include <utility>

#include "app/autopilot/PilotChoice.h"
#include "app/autopilot/RunContext.h"
#include "platform/engine/Device.h"

namespace app {

struct Autopilot::Impl {
  Impl(engine::Engine& e, AutopilotConfig c, Reporter r) : ctx(e, std::move(c), std::move(r)), choice(ctx) {}
  autopilot::RunContext ctx;
  autopilot::PilotChoice choice;
  int seenLoads = 0;
  engine::InputState next;
};

Autopilot::Autopilot(engine::Engine& engine, AutopilotConfig config, Reporter report)
    : impl_(std::make_unique<Impl>(engine, std::move(config), std::move(report))) {}

Autopilot::~Autopilot() = default;

void Autopilot::BeforeFrame() {
  Impl& m = *impl_;
  m.next = {};
  if (m.ctx.done) return;
  engine::SceneManager& scenes = m.ctx.engine.scenes();
  if (scenes.LoadCount() != m.seenLoads) {
    m.seenLoads = scenes.LoadCount();
    m.ctx.narrator.SceneLoaded(scenes.ActiveSceneName());
    m.choice.SceneLoaded(scenes.ActiveSceneName());
    if (m.ctx.done) return;
  }
  autopilot::ScenePilot* pilot = m.choice.ForThisFrame();
  if (m.ctx.Now() >= m.ctx.config.timeLimitSeconds) {
    const std::string where = pilot ? pilot->Doing() : std::string("before any scene loaded");
    m.ctx.Finish(false, fmt::format("stuck: no escape within {} of game time; last {}",
                                    autopilot::Narrator::Clock(m.ctx.Now()), where));
    return;
  }
  if (m.ctx.engine.device().QuitRequested()) {
    m.ctx.Finish(false, "the game quit before the escape");
    return;
  }
  if (!pilot) return;
  pilot->Frame();
  m.next = pilot->input;
}

engine::InputState Autopilot::Poll() {
  engine::InputState s = impl_->next;
  impl_->next.interact = impl_->next.pick = impl_->next.touch = false;
  return s;
}

bool Autopilot::Done() const { return impl_->ctx.done; }
bool Autopilot::Succeeded() const { return impl_->ctx.succeeded; }
const std::string& Autopilot::Verdict() const { return impl_->ctx.verdict; }
int Autopilot::Deaths() const { return impl_->ctx.deaths; }
int Autopilot::Retries() const { return impl_->ctx.retries; }

}  // namespace app
