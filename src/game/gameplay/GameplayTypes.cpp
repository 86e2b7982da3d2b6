// Registers the gameplay components (mission manager, drop zone, player health), the mission
// records, the operations the scene's buttons call by name, and the scene checks for the
// invariants the mission list relies on. Depends on the engine's type registry only.
#include "game/gameplay/GameplayTypes.h"

#include <fmt/format.h>

#include <cstddef>
#include <vector>

#include "game/gameplay/DoorOpenCue.h"
#include "game/gameplay/DropZoneMarker.h"
#include "game/gameplay/HealthDisplay.h"
#include "game/gameplay/MissionCompleteMessage.h"
#include "game/gameplay/MissionDropZone.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/ObjectiveHint.h"
#include "game/gameplay/PlayerHealth.h"
#include "platform/engine/Physics.h"
#include "platform/engine/TypeRegistry.h"

namespace {

// Slots and ticks are read by item index: each must exist and be set for every item.
template <class T>
void CheckParallel(const MissionManager& m, engine::ValidationReport& report, std::size_t mission,
                   const char* field, const std::vector<engine::Ref<T>>& entries, std::size_t items) {
  // A list longer than the items passes, because extra entries are never matched to an item. A
  // short list is reported once with both counts: 3 items with 2 slots in the first mission reads
  // "missions[0] lists 3 items but only 2 missionUIImageSlots".
  if (entries.size() < items)
    report.Problem(m, fmt::format("missions[{}] lists {} items but only {} {}", mission, items, entries.size(), field));
  // The loop runs over the entries, not the items, so a short list is never read past its end. An
  // unset entry is reported even when it lies beyond the last item. A list can therefore get one
  // length problem and several unset ones.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i]) report.Problem(m, fmt::format("missions[{}].{}[{}] is not set", mission, field, i));
}

// Walks every mission and reports each problem with its index instead of stopping at the first, so
// one pass shows all that must be mended in the scene data. It only reads the manager; the
// findings go to the report.
void CheckMissions(const MissionManager& m, engine::ValidationReport& report) {
  // An empty list gives just this one problem, since the loop below then has nothing to visit.
  if (m.missions.empty()) report.Problem(m, "missions is empty; the level needs at least one mission");
  for (std::size_t i = 0; i < m.missions.size(); ++i) {
    const Mission& mission = m.missions[i];
    // The item count is the yardstick for both parallel lists: slot k and tick k belong to item k.
    const std::size_t items = mission.items.size();
    // Both indexes count from zero, so missions[1].items[0] is the first item of the second
    // mission.
    for (std::size_t k = 0; k < items; ++k)
      if (mission.items[k].objectName.empty())
        report.Problem(m, fmt::format("missions[{}].items[{}] has no objectName; no object can ever match it", i, k));
    // The field name is passed as text only for the message. It has to match the name registered
    // for Mission below, or the report would point to a field the scene data does not have.
    CheckParallel(m, report, i, "missionUIImageSlots", mission.missionUIImageSlots, items);
    CheckParallel(m, report, i, "tickObjects", mission.tickObjects, items);
  }
}

// The two conditions are tested independently, so a zone that lacks both its manager and a trigger
// gets two problems.
void CheckDropZone(const MissionDropZone& zone, engine::ValidationReport& report) {
  if (!zone.missionManager) report.Problem(zone, "missionManager is not set; deliveries to this zone are ignored");
  // One trigger among the object's colliders is enough. Once found the flag stays true, so solid
  // colliders may sit beside it in any order.
  bool trigger = false;
  for (const engine::Collider* c : zone.sceneObject().GetComponents<engine::Collider>()) trigger = trigger || c->isTrigger;
  if (!trigger) report.Problem(zone, "the object has no trigger collider; nothing can be delivered to it");
}

void CheckPlayerTag(const PlayerHealth& health, engine::ValidationReport& report) {
  // Enemies find the player by this tag; on another object the health would never be hit.
  if (!health.sceneObject().CompareTag("Player"))
    report.Problem(health, fmt::format("sits on an object tagged '{}', not 'Player'", health.sceneObject().Tag()));
}

}  // namespace

// Each string is the name a type, field or operation is known by outside the code, and the member
// pointer beside it is what the name leads to. Renaming a C++ member needs only the pointer
// changed; changing the string breaks scene data that uses the old name. Range carries no field
// name and belongs to the Field just before it, so a new Field must not be put between the two.
void RegisterGameplayTypes(engine::TypeRegistry& registry) {
  // `collected` is progress of the running mission, so it stays out of scene data.
  registry.Record<MissionItem>("MissionItem")
      .Field("objectName", &MissionItem::objectName)
      .Field("objectSprite", &MissionItem::objectSprite);
  // CheckMissions looks into items, missionUIImageSlots and tickObjects; the remaining fields are
  // registered without a check of their own here.
  registry.Record<Mission>("Mission")
      .Field("items", &Mission::items)
      .Field("missionUIImageSlots", &Mission::missionUIImageSlots)
      .Field("tickObjects", &Mission::tickObjects)
      .Field("buttonPoints", &Mission::buttonPoints)
      .Field("dropZone", &Mission::dropZone)
      .Field("dummyDoor", &Mission::dummyDoor)
      .Field("doorAnimator", &Mission::doorAnimator)
      .Field("spawnPoint", &Mission::spawnPoint);

  registry.Component<MissionManager>("MissionManager")
      .Field("missions", &MissionManager::missions)
      .Field("acceptedPanel", &MissionManager::acceptedPanel)
      .Field("rejectedPanel", &MissionManager::rejectedPanel)
      .Field("missionCompletePanel", &MissionManager::missionCompletePanel)
      .Field("pausePanel", &MissionManager::pausePanel)
      .Field("failPanel", &MissionManager::failPanel)
      .Field("bloodPanel", &MissionManager::bloodPanel)
      .Field("loadingPanel", &MissionManager::loadingPanel)
      .Field("interactionButton", &MissionManager::interactionButton)
      .Field("closeButton", &MissionManager::closeButton)
      .Field("audioSource", &MissionManager::audioSource)
      .Field("acceptedSound", &MissionManager::acceptedSound)
      .Field("rejectedSound", &MissionManager::rejectedSound)
      .Field("dieSound", &MissionManager::dieSound)
      .Field("FillBar", &MissionManager::FillBar)
      .Field("percentageText", &MissionManager::percentageText)
      .Field("timeToLoad", &MissionManager::timeToLoad)
      .Range(1, 10)
      .Op("Pause", &MissionManager::Pause)
      .Op("Resume", &MissionManager::Resume)
      .Op("Home", &MissionManager::Home)
      .Op("Retry", &MissionManager::Retry)
      .Op("CheckObject", &MissionManager::CheckObject)
      .Op("CompleteCheck", &MissionManager::CompleteCheck)
      .Validate(CheckMissions);
  // The instance is static and so outlives any one manager. Clearing it keeps code that looks the
  // manager up, such as DropZoneMarker, from reaching one left from before the reset; the marker
  // takes null to mean that no mission is running.
  registry.OnReset([] { MissionManager::instance = nullptr; });

  registry.Component<MissionDropZone>("MissionDropZone")
      .Field("missionManager", &MissionDropZone::missionManager)
      .Validate(CheckDropZone);

  // What the player sees and hears of the level's state; they read it and change nothing.
  registry.Component<HealthDisplay>("HealthDisplay")
      .Field("playerHealth", &HealthDisplay::playerHealth)
      .Field("fillBar", &HealthDisplay::fillBar)
      .Field("vignette", &HealthDisplay::vignette)
      .Field("vignetteAlpha", &HealthDisplay::vignetteAlpha)
      .Range(0, 1)
      .Field("flashAlpha", &HealthDisplay::flashAlpha)
      .Range(0, 1)
      .Field("flashSeconds", &HealthDisplay::flashSeconds)
      .Range(0, 5)
      .Field("hurtSound", &HealthDisplay::hurtSound)
      .Field("audioSource", &HealthDisplay::audioSource)
      .Field("shake", &HealthDisplay::shake)
      .Field("shakeSeconds", &HealthDisplay::shakeSeconds)
      .Range(0, 2)
      .Field("shakeMetres", &HealthDisplay::shakeMetres)
      .Range(0, 0.2);
  registry.Component<MissionCompleteMessage>("MissionCompleteMessage")
      .Field("label", &MissionCompleteMessage::label)
      .Field("messages", &MissionCompleteMessage::messages);
  registry.Component<DoorOpenCue>("DoorOpenCue")
      .Field("door", &DoorOpenCue::door)
      .Field("openSound", &DoorOpenCue::openSound)
      .Field("audioSource", &DoorOpenCue::audioSource)
      .Validate([](const DoorOpenCue& c, engine::ValidationReport& report) {
        // The cue counts an unset door as hidden, so the change from shown to hidden that plays
        // the sound cannot occur.
        if (!c.door) report.Problem(c, "door is not set; the cue never sounds");
        // The door is tested first because the rest compares against its object. The cue's own
        // object and the door's descendants are both refused: hiding the door makes them inactive
        // too, and the cue's Update would not run to notice the change. With the door at
        // Frame/Door, a cue on Frame passes and one on Frame/Door/Hinge is reported.
        if (c.door && (c.door.Get() == &c.sceneObject() || c.sceneObject().IsDescendantOf(c.door.Get())))
          report.Problem(c, "sits on its own door, which stops it when the door opens");
      });
  registry.Component<DropZoneMarker>("DropZoneMarker")
      .Field("zone", &DropZoneMarker::zone)
      .Validate([](const DropZoneMarker& c, engine::ValidationReport& report) {
        // Without a zone the marker's Wanted() is false whatever mission runs, so each refresh
        // switches its children off.
        if (!c.zone) report.Problem(c, "zone is not set; the mark never shows");
      });
  registry.Component<ObjectiveHint>("ObjectiveHint")
      .Field("label", &ObjectiveHint::label)
      .Field("pickUp", &ObjectiveHint::pickUp)
      .Field("searchHints", &ObjectiveHint::searchHints)
      .Field("dropZoneHints", &ObjectiveHint::dropZoneHints)
      .Field("finalHint", &ObjectiveHint::finalHint);

  registry.Component<PlayerHealth>("PlayerHealth")
      .Field("health", &PlayerHealth::health)
      .Op("TakeDamage", &PlayerHealth::TakeDamage)
      .Validate(CheckPlayerTag);
}
