// Level events from frame-to-frame differences in what the player sees. Depends on the
// mission manager, player health, the chain and the rats (through what they carry).
#include "app/autopilot/LevelWatch.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/LevelReading.h"
#include "app/autopilot/ScreenReading.h"

namespace app::autopilot {

// Each part compares with a stored value and then updates it, so this should run once a frame. The
// first sight of health, a chain or the missions only sets the starting point and reports nothing.
LevelWatch::Noticed LevelWatch::Notice(const Sight& s) {
  Noticed n;
  if (s.health) {
    const float h = s.health->health;
    if (!std::isnan(lastHealth_) && h < lastHealth_) ctx_.narrator.HitTaken(h);
    lastHealth_ = h;
  }
  if (s.pickUp) {
    engine::SceneObject* carried = s.pickUp->Carried();
    if (carried && carried != lastCarried_.Get()) {
      ctx_.narrator.PickedUp(carried->Name());
      n.progress = true;
    }
    // Stored even when nothing is carried, so taking the same object again after putting it down
    // counts as a new pick-up.
    lastCarried_ = carried;
  }
  if (NoticeMissions(s)) n.progress = true;

  for (ButtonSequenceManager* chain : ctx_.engine.FindObjectsOfType<ButtonSequenceManager>()) {
    auto it = std::find_if(chains_.begin(), chains_.end(), [chain](const auto& e) { return e.first.Get() == chain; });
    if (it == chains_.end()) {
      chains_.emplace_back(chain, chain->currentStep);
      continue;
    }
    // Only a rise is reported. If a chain falls from 2 back to 0, that is stored silently, and the
    // next button is reported again as 1.
    if (chain->currentStep > it->second && chain->currentStep <= ButtonSequenceManager::kButtonCount) {
      n.progress = true;
      if (chain->Complete())
        ctx_.narrator.ChainComplete();
      else
        ctx_.narrator.ChainButtonPressed(chain->currentStep, ButtonSequenceManager::kButtonCount);
    }
    it->second = chain->currentStep;
  }

  for (engine::SceneObject* o : ctx_.engine.FindObjectsWithTag(engine::PickUpInteraction::kPickTag)) {
    if (!CarriedByRat(*o)) continue;
    // Objects are not removed from this list, so one a rat takes a second time is not reported
    // again.
    if (std::any_of(stolen_.begin(), stolen_.end(), [o](const auto& r) { return r.Get() == o; })) continue;
    stolen_.emplace_back(o);
    ctx_.narrator.RatTook(o->Name());
  }

  const bool failShown = s.manager && Shown(s.manager->failPanel.Get());
  // Either sign of death is enough, and dead_ keeps the other, or the same one next frame, from
  // reporting it twice.
  if ((failShown || (s.health && s.health->health <= 0.f)) && !dead_) {
    dead_ = true;
    n.died = true;
    ctx_.narrator.Died(s.feet, s.health ? s.health->health : 0.f);
  }
  return n;
}

bool LevelWatch::NoticeMissions(const Sight& s) {
  MissionManager* m = s.manager;
  if (!m) return false;
  bool delivery = false;
  const int total = static_cast<int>(m->missions.size());
  const int index = m->currentMissionIndex;
  auto flags = [](const Mission& mission) {
    std::vector<bool> out;
    for (const MissionItem& item : mission.items) out.push_back(item.collected);
    return out;
  };
  // Reports items whose flag turned true since last time, counting on from those already in. With
  // one of three collected before and all three now, it reports 2 of 3 and then 3 of 3.
  auto reportDeliveries = [&](int missionIndex, const std::vector<bool>& now) {
    const Mission& mission = m->missions[static_cast<std::size_t>(missionIndex)];
    auto delivered = static_cast<int>(std::count(lastCollected_.begin(), lastCollected_.end(), true));
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (!now[i] || (i < lastCollected_.size() && lastCollected_[i])) continue;
      ctx_.narrator.Delivered(mission.items[i].objectName, missionIndex + 1, total, ++delivered,
                              static_cast<int>(now.size()));
      delivery = true;
    }
  };

  if (lastMission_ < 0) {
    lastMission_ = index;
    if (s.mission) lastCollected_ = flags(*s.mission);
  } else if (index != lastMission_) {
    // The last delivery can advance the mission within the same frame, so the old mission's flags
    // are compared first. Without this, the item that completed it would go unreported.
    if (lastMission_ < total)
      reportDeliveries(lastMission_, flags(m->missions[static_cast<std::size_t>(lastMission_)]));
    // Covers a jump over several missions: going from index 0 to 2 reports missions 1 and 2.
    for (int k = lastMission_; k < index && k < total; ++k) ctx_.narrator.MissionComplete(k + 1, total);
    if (index >= total) ctx_.narrator.AllMissionsComplete();
    lastMission_ = index;
    lastCollected_ = s.mission ? flags(*s.mission) : std::vector<bool>{};
  } else if (s.mission) {
    const auto now = flags(*s.mission);
    reportDeliveries(index, now);
    lastCollected_ = now;
  }

  // New entries start as not shown, so a door must have been seen standing before its
  // disappearance can be reported.
  doorShown_.resize(m->missions.size(), false);
  for (std::size_t k = 0; k < m->missions.size(); ++k) {
    const engine::SceneObject* door = m->missions[k].dummyDoor.Get();
    const bool shown = Shown(door);
    // Only doors of missions already passed count. One hidden while its mission is still running
    // is noted without a word.
    if (doorShown_[k] && !shown && static_cast<int>(k) < index) ctx_.narrator.DoorOpened(door ? door->Name() : "door");
    doorShown_[k] = shown;
  }
  return delivery;
}

}  // namespace app::autopilot
