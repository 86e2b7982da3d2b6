// The level's pilot: the order of one frame, the progress clocks that decide a restart, and
// what it says it is doing. Depends on its parts and on the mission manager for the report.
#include "app/autopilot/GameplayPilot.h"

#include <fmt/format.h>

namespace app::autopilot {

GameplayPilot::GameplayPilot(RunContext& ctx)
    : ScenePilot(ctx),
      breaks_(ctx),
      watch_(ctx),
      panels_(ctx),
      chooser_(ctx),
      mover_(ctx),
      work_(ctx, mover_),
      flight_(ctx),
      stuck_(ctx) {
  // Each run hesitates differently, as players do, and turns at its own pace (drawn in this
  // order, so a seed's run repeats).
  hesitateUntil_ = ctx_.Now() + ctx_.rng.Range(0.2f, 1.5f);
  lastProgressAt_ = ctx_.Now();
  mover_.SetTurnRate(ctx_.rng.Range(9.f, 15.f));
}

void GameplayPilot::Frame() {
  input = {};
  mover_.BeginFrame();
  if (auto inBreak = breaks_.Frame()) {
    activity_ = *inBreak;
    return;
  }
  const auto sight = Sight::Look(ctx_.engine);
  if (!sight) {
    activity_ = "looking for the player in the level";
    return;
  }
  const Sight& s = *sight;
  const LevelWatch::Noticed noticed = watch_.Notice(s);
  if (noticed.progress) lastProgressAt_ = ctx_.Now();
  if (noticed.died) {
    ++ctx_.deaths;
    panels_.Died();
  }
  if (panels_.Dead()) {
    activity_ = panels_.AfterDeath(s);
    return;
  }
  if (panels_.Restarting()) {
    activity_ = panels_.Restart(s);
    return;
  }
  if (panels_.ResumeIfPaused(s)) {
    activity_ = "resuming the paused game";
    return;
  }
  if (ctx_.Now() < hesitateUntil_) {
    activity_ = "getting its bearings";
    return;
  }
  Play(s);
  input = mover_.Compose(s);
}

void GameplayPilot::Play(const Sight& s) {
  const bool newGoal = chooser_.Update(s, work_.PressPending());
  if (const engine::SceneObject* unwanted = GoalChooser::Unwanted(s)) work_.PutDown(*unwanted);
  if (newGoal) {
    mover_.ResetPath();
    mover_.ResetReach();
    work_.NewGoal();
    stuck_.NewGoal(s.feet);
  }
  if (chooser_.Current().kind == GoalKind::None) {
    Idle(s);
  } else {
    const GoalWork::Result r = work_.Do(s, chooser_.Current());
    if (r.activity) activity_ = *r.activity;
    if (r.pressedSwitch) chooser_.NotePressed(*r.pressedSwitch);
    if (r.done) chooser_.Clear();
    if (r.giveUp) GiveUpGoal(*r.giveUp);
  }
  if (chooser_.Current().kind != GoalKind::None) nothingSince_ = -1.0;
  // Trying one thing after another and getting nowhere: start the level again.
  if (!panels_.Restarting() && s.mission && ctx_.Now() - lastProgressAt_ > kNoProgressSeconds &&
      ctx_.restarts < kMaxRestarts)
    panels_.StartRestart(fmt::format("nothing gained in {:.0f} s; last {}", kNoProgressSeconds, activity_.Text()));
  if (auto fleeing = flight_.Keep(s, mover_, mover_.Close() || work_.Busy())) activity_ = *fleeing;
  if (auto why = stuck_.Watch(s, mover_)) GiveUpGoal(*why);
}

void GameplayPilot::Idle(const Sight& s) {
  const Goal& goal = chooser_.Current();
  activity_ = goal.what.empty() ? std::string("looking around") : goal.what;
  if (nothingSince_ < 0.0) nothingSince_ = ctx_.Now();
  // Keep looking about while waiting for something to turn up.
  mover_.LookAround(s);
  if (s.mission && ctx_.Now() - nothingSince_ > kNothingToDoSeconds && ctx_.restarts < kMaxRestarts) {
    nothingSince_ = -1.0;
    panels_.StartRestart(goal.what);
  }
}

void GameplayPilot::GiveUpGoal(const std::string& why) {
  chooser_.GiveUp(why);
  mover_.ResetPath();
}

std::string GameplayPilot::Doing() const {
  std::string mission;
  if (MissionManager* m = MissionManager::instance.Get()) {
    const int total = static_cast<int>(m->missions.size());
    mission = m->currentMissionIndex < total ? fmt::format(", mission {} of {}", m->currentMissionIndex + 1, total)
                                             : std::string(", all missions done");
  }
  const engine::SceneObject* body = ctx_.engine.FindWithTag("Player");
  return "in " + Narrator::Quoted(Scene()) + (body ? " at " + Narrator::Where(body->Position()) : std::string()) +
         mission + ": " + activity_.Text();
}

}  // namespace app::autopilot
