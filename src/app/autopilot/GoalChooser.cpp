// Choosing the level's goal from what the player can see: the mission's items and points,
// the chain, the switches, the walk-ins. Depends on the game's mission, chain, switch,
// walk-in and monster components.
#include "app/autopilot/GoalChooser.h"

#include <algorithm>
#include <limits>

#include "app/autopilot/LevelReading.h"
#include "app/autopilot/ScreenReading.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "game/hazards/ChasingEnemy.h"
#include "game/hazards/DemoSwitchActivationScript.h"
#include "game/hazards/EnterTriggerOff.h"
#include "platform/engine/Navigation.h"

namespace app::autopilot {

// Choice is made afresh each frame, but true comes back only when the kind or the object differs;
// the level's pilot then resets the path, the reach, the work and the stuck watch. A mere change
// of wording must not count, or that work would start over.
bool GoalChooser::Update(const Sight& s, bool pressPending) {
  Goal next = Choose(s, pressPending);
  if (!next.SameAs(goal_)) {
    goal_ = std::move(next);
    return true;
  }
  goal_.what = std::move(next.what);
  goal_.because = std::move(next.because);
  return false;
}

// Goes by name, not by object: whatever is carried is kept if its name is among those needed now,
// so an item can become unwanted while in hand.
engine::SceneObject* GoalChooser::Unwanted(const Sight& s) {
  engine::SceneObject* carried = s.pickUp ? s.pickUp->Carried() : nullptr;
  if (!carried) return nullptr;
  const auto needed = s.NeededNames();
  return std::find(needed.begin(), needed.end(), carried->Name()) == needed.end() ? carried : nullptr;
}

// What is in the hands comes first, then the running mission, then the rest. Bans are not
// consulted for a carried item: a delivery given up is chosen again at the next update, as a new
// goal that starts afresh.
Goal GoalChooser::Choose(const Sight& s, bool pressPending) {
  Goal g;
  if (engine::SceneObject* carried = s.pickUp ? s.pickUp->Carried() : nullptr) {
    // Something unwanted is put down where it is; there is no goal meanwhile.
    if (Unwanted(s)) return g;
    g.kind = GoalKind::Deliver;
    g.object = carried;
    g.what = "carrying " + Narrator::Quoted(carried->Name()) + " to the drop zone";
    return g;
  }
  if (s.mission) return ChooseItem(s, pressPending);
  return ChooseAfterMissions(s, "nothing left to do after the missions");
}

// Needs a running mission and its manager, since both are dereferenced here. Switches and items
// compete for one lowest score in metres of walking, so the order of the two loops matters only in
// a tie.
Goal GoalChooser::ChooseItem(const Sight& s, bool pressPending) {
  const auto needed = s.NeededNames();
  auto wanted = [&](const engine::SceneObject* o) {
    return o && Shown(o) && o->CompareTag(engine::PickUpInteraction::kPickTag) && !CarriedByRat(*o) && !Banned(o) &&
           std::find(needed.begin(), needed.end(), o->Name()) != needed.end();
  };
  auto pointedSwitch = [&](engine::SceneObject* o) {
    auto* sw = o ? o->GetComponent<DemoSwitchActivationScript>() : nullptr;
    return sw && sw->isActiveAndEnabled() && !sw->isEscapeButton && !Pressed(o) && !Banned(o) &&
           PointShown(*s.mission, *o);
  };
  // Stick with the one chosen.
  if (goal_.kind == GoalKind::Fetch && wanted(goal_.object.Get())) return goal_;
  // A pending press holds any switch goal, even one that no longer passes the test, so the choice
  // cannot move on halfway through a press. Without one, an ordinary switch taken as a last resort
  // gives way as soon as an item can be fetched.
  if (goal_.kind == GoalKind::Switch && (pointedSwitch(goal_.object.Get()) || pressPending)) return goal_;

  const engine::NavMesh& mesh = ctx_.engine.navigation().Mesh();
  Goal g;
  // The comparisons below are strict, so a candidate with an infinite score is never taken and the
  // kind stays None.
  float best = std::numeric_limits<float>::infinity();
  // A switch whose point the mission shows is there to be pressed.
  for (DemoSwitchActivationScript* sw : ctx_.engine.FindObjectsOfType<DemoSwitchActivationScript>()) {
    engine::SceneObject* o = &sw->sceneObject();
    if (!pointedSwitch(o)) continue;
    const float score = PathLength(mesh, s.feet, NavPoint(mesh, o->Position())) + Jitter(o);
    if (score < best) {
      best = score;
      g.kind = GoalKind::Switch;
      g.object = o;
      g.what = "pressing the switch " + Narrator::Quoted(o->Path()) + ", its point shows";
    }
  }
  const auto enemies = ctx_.engine.FindObjectsOfType<ChasingEnemy>();
  for (engine::SceneObject* o : ctx_.engine.FindObjectsWithTag(engine::PickUpInteraction::kPickTag)) {
    if (!wanted(o)) continue;
    const glm::vec3 p = o->Position();
    // The monster's surcharge is a cost, not a ban. With jitter left out, an item 6 m away with
    // one monster beside it scores 21 and loses to a free one at 18 m, but still beats one at 25
    // m. Each further monster within 3 m adds another 15.
    float score = PathLength(mesh, s.feet, NavPoint(mesh, p)) + Jitter(o);
    // Items the monster stands next to wait until last.
    for (const ChasingEnemy* e : enemies)
      if (glm::distance(e->sceneObject().Position(), p) < 3.f) score += 15.f;
    if (score < best) {
      best = score;
      g.kind = GoalKind::Fetch;
      g.object = o;
      g.what = "fetching " + Narrator::Quoted(o->Name());
    }
  }
  if (g.kind != GoalKind::None) return g;
  std::string missing;
  for (const std::string& n : needed) missing += (missing.empty() ? "" : ", ") + Narrator::Quoted(n);
  return ChooseAfterMissions(s, "mission " + std::to_string(s.manager->currentMissionIndex + 1) + " needs " + missing +
                                    " and none is left that it can get to");
}

// Also the fallback during a mission, when no item or pointed switch can be had. The order is
// chain, escape switch, ordinary switch, walk-in, and the first match in each group is taken
// without comparing distances.
Goal GoalChooser::ChooseAfterMissions(const Sight& s, const std::string& why) {
  Goal g;
  // A chain whose next button is shown.
  for (ButtonSequenceManager* chain : ctx_.engine.FindObjectsOfType<ButtonSequenceManager>()) {
    if (chain->Complete()) continue;
    for (engine::SceneObject* b : chain->Buttons()) {
      if (!Shown(b) || Banned(b) || !TriggerOf(*b)) continue;
      if (goal_.kind == GoalKind::Chain && goal_.object.Get() == b) return goal_;
      g.kind = GoalKind::Chain;
      g.object = b;
      g.what = "pressing the chain button " + Narrator::Quoted(b->Name());
      return g;
    }
  }
  // Switches: the escape switch once the missions are done; an ordinary one (once) when stuck.
  DemoSwitchActivationScript* ordinary = nullptr;
  for (DemoSwitchActivationScript* sw : ctx_.engine.FindObjectsOfType<DemoSwitchActivationScript>()) {
    engine::SceneObject* o = &sw->sceneObject();
    if (Banned(o)) continue;
    if (sw->isEscapeButton) {
      if (s.mission) continue;
      g.kind = GoalKind::Switch;
      g.object = o;
      g.what = "walking to the escape switch";
      return g;
    }
    // Only remembered, not returned, because an escape switch found later in the loop must still
    // win.
    if (!Pressed(o) && !ordinary) ordinary = sw;
  }
  // During a mission these are what is left to try; say why.
  const std::string since = s.mission ? ", since " + why : std::string();
  if (ordinary) {
    g.kind = GoalKind::Switch;
    g.object = &ordinary->sceneObject();
    g.what = "pressing the switch " + Narrator::Quoted(ordinary->sceneObject().Path());
    g.because = since;
    return g;
  }
  // Walk-in triggers reveal the running mission's points.
  if (s.mission) {
    for (EnterTriggerOff* t : ctx_.engine.FindObjectsOfType<EnterTriggerOff>()) {
      engine::SceneObject* o = &t->sceneObject();
      if (Banned(o) || !TriggerOf(*o)) continue;
      g.kind = GoalKind::WalkIn;
      g.object = o;
      g.what = "walking into " + Narrator::Quoted(o->Name());
      g.because = since;
      return g;
    }
  }
  // The kind stays None, so the pilot idles with this text as its activity and, if it waits too
  // long, as its reason for a restart.
  g.what = why;
  return g;
}

// The ban is on the object, whatever the goal's kind was. A second call in the same frame finds no
// object, so it neither reports nor bans again.
void GoalChooser::GiveUp(const std::string& why) {
  if (goal_.object) {
    ctx_.narrator.GaveUp(goal_.what, why);
    bans_.push_back({goal_.object, ctx_.Now() + kBanSeconds});
  }
  goal_ = {};
}

bool GoalChooser::Pressed(const engine::SceneObject* o) const {
  return std::any_of(pressedSwitches_.begin(), pressedSwitches_.end(), [o](const auto& r) { return r.Get() == o; });
}

bool GoalChooser::PointShown(const Mission& mission, const engine::SceneObject& target) {
  // The point may be the switch itself, something on it or above it, or a marker beside it.
  for (const auto& ref : mission.buttonPoints) {
    const engine::SceneObject* p = ref.Get();
    if (!Shown(p)) continue;
    // Two objects without a parent do not count as neighbours; without the null check, every
    // top-level point would match every top-level switch.
    if (p == &target || target.IsDescendantOf(p) || p->IsDescendantOf(&target) ||
        (p->Parent() && p->Parent() == target.Parent()))
      return true;
  }
  return false;
}

// Bans lapse by the clock alone: an expired entry stays in the list and no longer matches.
bool GoalChooser::Banned(const engine::SceneObject* o) const {
  const double now = ctx_.Now();
  return std::any_of(bans_.begin(), bans_.end(), [&](const Ban& b) { return b.object.Get() == o && b.until > now; });
}

// Drawn once per object and then kept, so scores do not waver from frame to frame. The draw comes
// from the run's shared random stream, so asking for more objects or in another order changes what
// a seed gives later.
float GoalChooser::Jitter(engine::SceneObject* o) {
  for (const auto& [ref, value] : jitter_)
    if (ref.Get() == o) return value;
  const float value = ctx_.rng.Range(0.f, kJitterMetres);
  jitter_.emplace_back(o, value);
  return value;
}

}  // namespace app::autopilot
