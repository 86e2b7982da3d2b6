// Close-up work at a goal: the item, the drop zone, the chain button, the switch, the walk-in.
// Depends on the kit's pick-up and hands, and on the game's chain and switch components.
#include "app/autopilot/GoalWork.h"

#include <algorithm>

#include "app/autopilot/LevelReading.h"
#include "app/autopilot/ScreenReading.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "game/hazards/DemoSwitchActivationScript.h"
#include "platform/engine/Navigation.h"

namespace app::autopilot {

using engine::FirstPersonController;

// Clears only what belongs to one goal. droppedAt_ stays, so the pause between two put-downs holds
// across a change of goal, and chainStepBefore_ may stay because each touch writes it before it is
// read.
void GoalWork::NewGoal() {
  attempts_ = 0;
  pressedAt_ = -1.0;
  insideSince_ = -1.0;
}

GoalWork::Result GoalWork::Do(const Sight& s, const Goal& goal) {
  switch (goal.kind) {
    case GoalKind::Fetch:
      return Fetch(s, goal);
    case GoalKind::Deliver:
      return Deliver(s, goal);
    case GoalKind::Chain:
      return PressChain(s, goal);
    case GoalKind::Switch:
      return PressSwitch(s, goal);
    case GoalKind::WalkIn:
      return WalkIn(s, goal);
    case GoalKind::None:
      break;
  }
  return {};
}

void GoalWork::PutDown(const engine::SceneObject& carried) {
  // Waits out half a second after a put-down, since Pick() is also how Fetch takes an item. After
  // a drop at 10.0, calls up to and including 10.5 do nothing. A negative droppedAt_ means nothing
  // has been put down yet.
  if (droppedAt_ >= 0.0 && ctx_.Now() - droppedAt_ <= 0.5) return;
  mover_.Pick();
  droppedAt_ = ctx_.Now();
  ctx_.narrator.Dropped(carried.Name());
}

// The result never says done: a pick-up shows as a change in what the player carries, which
// LevelWatch picks up by comparing frames. Here a goal can only go on or be given up.
GoalWork::Result GoalWork::Fetch(const Sight& s, const Goal& goal) {
  engine::SceneObject* item = goal.object.Get();
  if (!item || !s.pickUp) return {};
  Result r;
  r.activity = Activity(goal.what, item->Position(), goal.because);
  // The last argument is true only while the pick-up has this very item in view, so another item
  // in front of it does not count as ready.
  switch (mover_.ReachFor(s, *item, s.pickUp->pickDistance, s.pickUp->objectInView.Get() == item)) {
    case Mover::Reach::Act:
      mover_.Pick();
      break;
    case Mover::Reach::GaveUp:
      r.giveUp = "it never came into view at " + Narrator::Where(item->Position());
      break;
    case Mover::Reach::OnTheWay:
    case Mover::Reach::Aiming:
      break;
  }
  return r;
}

// Works in two stages: walk until the flat distance to the zone is within kDeliverApproach, then
// turn and step so that the held object, not the player, ends up in the zone. The zone comes from
// the running mission, while the goal's object is the thing carried.
GoalWork::Result GoalWork::Deliver(const Sight& s, const Goal& goal) {
  engine::SceneObject* carried = goal.object.Get();
  engine::SceneObject* zone = s.mission ? s.mission->dropZone.Get() : nullptr;
  Result r;
  if (!carried || !zone) {
    r.activity = goal.what + ", but the mission has no drop zone";
    return r;
  }
  engine::Collider* trigger = TriggerOf(*zone);
  const glm::vec3 centre = trigger ? trigger->WorldCenter() : zone->Position();
  r.activity = Activity(goal.what, centre, (Shown(zone) ? "" : " (the drop zone is not shown)") + goal.because);
  // Without a trigger there is no volume to aim into, so the player just keeps walking to the
  // zone. The code below relies on this return to have a trigger.
  if (Flat(s.feet, centre) > kDeliverApproach || !trigger) {
    mover_.WalkTo(s, mover_.NavPoint(centre), Mover::kArrive);
    return r;
  }
  // Close by: hold it low enough to go into the zone's volume, and walk it in.
  const auto box = trigger->Bounds();
  const glm::vec3 hold = s.pickUp->holdOffset;
  // Keeps the aim height at least 0.1 m inside the bottom and top of the volume: with a box from 0
  // to 1 m, it stays between 0.1 and 0.9.
  const glm::vec3 aim(centre.x, std::clamp(centre.y, box.first.y + 0.1f, box.second.y - 0.1f), centre.z);
  const Mover::Placement place = Mover::PlaceFor(s, aim, hold, -75.f, 30.f);
  mover_.Face(place.yaw, place.pitch);
  // Where the held object's hold point is for the view as it is this frame, not for the placement
  // just asked for, so the test below passes only once the turn has really brought it there.
  const glm::vec3 predicted =
      s.eye + FirstPersonController::ViewRotation(s.controller->Yaw(), s.controller->Pitch()) * hold;
  // The negative margin shrinks the box by 5 cm on each side, so an object just touching the edge
  // does not count. While it is inside, no step is taken and the player stays put.
  if (Inside(predicted, box, -0.05f)) {
    if (insideSince_ < 0.0) insideSince_ = ctx_.Now();
    // Held inside the zone and not taken: put it down there.
    if (ctx_.Now() - insideSince_ > 1.0) {
      mover_.Pick();
      insideSince_ = -1.0;
    }
    return r;
  }
  // Leaving the volume restarts the one-second count, so only an unbroken stay leads to a
  // put-down.
  insideSince_ = -1.0;
  mover_.StepTowards(s, place.stand, 1.f);
  return r;
}

// A touch spans several frames: get close, aim the reach at the button, touch, wait for the hands
// to come back, then compare the chain's step with the one stored before the touch. pressedAt_
// tells the waiting frames from the aiming ones.
GoalWork::Result GoalWork::PressChain(const Sight& s, const Goal& goal) {
  engine::SceneObject* button = goal.object.Get();
  Result r;
  if (!button || !s.hands) {
    r.activity = goal.what + (s.hands ? "" : ", but the player has no hands");
    return r;
  }
  engine::Collider* trigger = TriggerOf(*button);
  if (!trigger) return r;
  const glm::vec3 centre = trigger->WorldCenter();
  r.activity = Activity(goal.what, centre, goal.because);

  // Finds the chain that lists this button. It stays null when none does, and then every touch
  // counts as a failed attempt.
  ButtonSequenceManager* chain = nullptr;
  for (ButtonSequenceManager* c : ctx_.engine.FindObjectsOfType<ButtonSequenceManager>()) {
    const auto buttons = c->Buttons();
    if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) chain = c;
  }
  // While the hands are out, stand still: swinging them round presses whatever they meet.
  if (s.hands->IsReaching()) return r;
  if (pressedAt_ >= 0.0) {
    // The touch is back; see whether the chain moved on.
    if (ctx_.Now() - pressedAt_ < s.hands->reachTime + 0.15) return r;
    // Cleared whatever the outcome, so that the next frame may aim and touch again.
    pressedAt_ = -1.0;
    if (chain && chain->currentStep != chainStepBefore_) return r;  // the next button is the next goal
    // Attempts add up until NewGoal(), so the sixth touch without a change of step gives the
    // button up.
    if (++attempts_ >= kPressAttempts) r.giveUp = "the touch never pressed it";
    return r;
  }
  if (Flat(s.feet, centre) > kCloseWork) {
    mover_.WalkTo(s, mover_.NavPoint(centre), Mover::kArrive);
    return r;
  }

  // Where the hands would reach from the view as it is now, and the same in the view's axes.
  engine::SceneObject& hands = s.hands->sceneObject();
  // The hands' resting place is local to their parent, so the end of the reach is found by moving
  // reachDistance along the parent's z axis and converting that to world space.
  engine::SceneObject* holder = hands.Parent();
  if (!holder) return r;
  const engine::SceneObject& view = s.controller->ViewObject();
  const glm::vec3 reachWorld =
      holder->TransformPoint(hands.LocalPosition() + glm::vec3(0.f, 0.f, s.hands->reachDistance));
  // Expressed in the view's own axes, the reach no longer depends on where the player looks, and
  // PlaceFor can take it as an offset just as it takes the hold offset in Deliver.
  const glm::vec3 reach = glm::inverse(view.Rotation()) * (reachWorld - view.Position());
  float radius = 0.1f;
  if (auto* sphere = hands.GetComponentInChildren<engine::SphereCollider>(true)) radius = sphere->WorldRadius();

  // Touches once the end of the reach is within 0.7 of the sphere's radius of the trigger box.
  // With the fallback radius of 0.1 that allows 7 cm outside.
  if (Inside(reachWorld, trigger->Bounds(), radius * 0.7f)) {
    mover_.Touch();
    pressedAt_ = ctx_.Now();
    chainStepBefore_ = chain ? chain->currentStep : -1;
    return r;
  }
  // The two pitch limits are sorted here, so it does not matter which of the controller's fields
  // holds the smaller one.
  const Mover::Placement place =
      Mover::PlaceFor(s, centre, reach, std::min(s.controller->minPitch, s.controller->maxPitch),
                      std::max(s.controller->minPitch, s.controller->maxPitch));
  mover_.Face(place.yaw, place.pitch);
  mover_.StepTowards(s, place.stand, 0.6f);
  return r;
}

// Presses, then waits 1.5 seconds before judging. An ordinary switch is done after one press
// whatever it did; an escape switch, or a target without the switch script, is tried again and
// given up after the sixth press.
GoalWork::Result GoalWork::PressSwitch(const Sight& s, const Goal& goal) {
  engine::SceneObject* target = goal.object.Get();
  if (!target) return {};
  auto* sw = target->GetComponent<DemoSwitchActivationScript>();
  Result r;
  r.activity = Activity(goal.what, target->Position(), goal.because);
  if (pressedAt_ >= 0.0) {
    // Give the press a moment to show what it did (turn, spawn, scene change).
    if (ctx_.Now() - pressedAt_ < 1.5) return r;
    pressedAt_ = -1.0;
    if (sw && !sw->isEscapeButton)
      r.done = true;
    else if (++attempts_ >= kPressAttempts)
      r.giveUp = "pressing it did nothing";
    return r;
  }
  engine::Interactable* inView = s.controller->interactableInView.Get();
  // Ready needs this target itself in view and no switch action still running, so a press is not
  // spent on a switch in mid-action.
  const bool ready = inView && &inView->sceneObject() == target && (!sw || !sw->buttonActionInProgress);
  switch (mover_.ReachFor(s, *target, s.controller->interactDistance, ready)) {
    case Mover::Reach::Act:
      mover_.Interact();
      pressedAt_ = ctx_.Now();
      // Reported in the frame of the press, while done follows only after the wait.
      if (sw && !sw->isEscapeButton) r.pressedSwitch = target;
      if (sw && sw->isEscapeButton)
        ctx_.narrator.PressedEscapeSwitch();
      else
        ctx_.narrator.PressedSwitch(target->Path());
      break;
    case Mover::Reach::GaveUp:
      r.giveUp = "it never came into view";
      break;
    case Mover::Reach::OnTheWay:
    case Mover::Reach::Aiming:
      break;
  }
  return r;
}

GoalWork::Result GoalWork::WalkIn(const Sight& s, const Goal& goal) {
  engine::SceneObject* target = goal.object.Get();
  if (!target) return {};
  engine::Collider* trigger = TriggerOf(*target);
  const glm::vec3 centre = trigger ? trigger->WorldCenter() : target->Position();
  Result r;
  r.activity = Activity(goal.what, centre, goal.because);
  // The nearest mesh point can lie short of the trigger, so once the walk has arrived, the last
  // stretch goes straight for the centre, off the path if need be.
  if (mover_.WalkTo(s, mover_.NavPoint(centre), 0.1f)) mover_.StepTowards(s, centre, 0.5f);
  return r;
}

}  // namespace app::autopilot
