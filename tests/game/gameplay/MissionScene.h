#pragma once
// A gameplay scene built in code for the gameplay tests: a mission manager with its panels,
// sounds and loading bar, one drop zone, slots, ticks, doors and button points per mission,
// and helpers that carry "pick" objects into the current drop zone frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/MissionDropZone.h"
#include "game/gameplay/MissionManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/UI.h"
#include "support/TestEngine.h"

namespace gameplay_test {

using testing_support::kFrame;

/// @brief The objects one mission of the built scene uses.
struct MissionObjects {
  std::vector<engine::Image*> slots;
  std::vector<engine::SceneObject*> ticks;
  std::vector<engine::SceneObject*> buttonPoints;
  engine::SceneObject* dropZone = nullptr;
  MissionDropZone* zone = nullptr;
  engine::SceneObject* dummyDoor = nullptr;
  engine::SceneObject* doorAnimator = nullptr;
  std::vector<std::shared_ptr<const engine::Sprite>> icons;
};

/// @brief Handles into one build of the scene (a reload builds a fresh set).
struct MissionSceneObjects {
  MissionManager* manager = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::SceneObject* acceptedPanel = nullptr;
  engine::SceneObject* rejectedPanel = nullptr;
  engine::SceneObject* missionCompletePanel = nullptr;
  engine::SceneObject* pausePanel = nullptr;
  engine::SceneObject* failPanel = nullptr;
  engine::SceneObject* loadingPanel = nullptr;
  engine::Image* bar = nullptr;
  engine::Text* label = nullptr;
  std::vector<MissionObjects> missions;
};

struct Sounds {
  std::shared_ptr<engine::AudioClip> accepted = Clip("accepted");
  std::shared_ptr<engine::AudioClip> rejected = Clip("rejected");
  std::shared_ptr<engine::AudioClip> die = Clip("die");

  // Long clips, so every voice started during a test is still there to be counted.
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->length = 1000.f;
    return c;
  }
};

inline engine::SceneObject& Hidden(engine::Engine& e, const std::string& name, engine::SceneObject* parent = nullptr) {
  engine::SceneObject& o = e.CreateObject(name, parent);
  o.SetActive(false);
  return o;
}

/// @brief Builds the scene: one mission per entry of `missionItems`, listing those object
/// names; each mission gets `extraSlots` more slots and ticks than it has items.
inline MissionSceneObjects BuildMissionScene(engine::Engine& e, const std::vector<std::vector<std::string>>& missionItems,
                                             const Sounds& sounds, int extraSlots = 0) {
  MissionSceneObjects s;
  engine::SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  s.acceptedPanel = &Hidden(e, "AcceptedPanel", &canvas);
  s.rejectedPanel = &Hidden(e, "RejectedPanel", &canvas);
  s.missionCompletePanel = &Hidden(e, "MissionCompletePanel", &canvas);
  s.pausePanel = &Hidden(e, "PausePanel", &canvas);
  s.failPanel = &Hidden(e, "FailPanel", &canvas);
  s.loadingPanel = &Hidden(e, "LoadingPanel", &canvas);
  s.bar = e.CreateObject("Bar", &canvas).AddComponent<engine::Image>();
  s.label = e.CreateObject("Percent", &canvas).AddComponent<engine::Text>();

  engine::SceneObject& managers = e.CreateObject("Managers");
  s.audio = managers.AddComponent<engine::AudioSource>();
  s.manager = managers.AddComponent<MissionManager>();
  MissionManager& m = *s.manager;
  m.acceptedPanel = s.acceptedPanel;
  m.rejectedPanel = s.rejectedPanel;
  m.missionCompletePanel = s.missionCompletePanel;
  m.pausePanel = s.pausePanel;
  m.failPanel = s.failPanel;
  m.loadingPanel = s.loadingPanel;
  m.audioSource = s.audio;
  m.acceptedSound = sounds.accepted;
  m.rejectedSound = sounds.rejected;
  m.dieSound = sounds.die;
  m.FillBar = s.bar;
  m.percentageText = s.label;

  for (std::size_t i = 0; i < missionItems.size(); ++i) {
    const std::string n = std::to_string(i);
    Mission mission;
    MissionObjects objs;
    const std::size_t slots = missionItems[i].size() + static_cast<std::size_t>(extraSlots);
    for (std::size_t k = 0; k < slots; ++k) {
      const std::string suffix = n + "_" + std::to_string(k);
      auto icon = std::make_shared<engine::Sprite>();
      icon->name = "icon" + suffix;
      objs.icons.push_back(icon);
      engine::Image* slot = Hidden(e, "Slot" + suffix, &canvas).AddComponent<engine::Image>();
      objs.slots.push_back(slot);
      mission.missionUIImageSlots.emplace_back(slot);
      objs.ticks.push_back(&e.CreateObject("Tick" + suffix, &canvas));  // shown until set up
      mission.tickObjects.emplace_back(objs.ticks.back());
      if (k < missionItems[i].size()) mission.items.push_back(MissionItem{missionItems[i][k], icon, true});
    }
    for (int b = 0; b < 2; ++b) {
      objs.buttonPoints.push_back(&e.CreateObject("Button" + n + "_" + std::to_string(b)));
      mission.buttonPoints.emplace_back(objs.buttonPoints.back());
    }
    mission.buttonPoints.emplace_back(nullptr);  // absent entries are skipped
    objs.dropZone = &e.CreateObject("DropZone" + n);
    objs.dropZone->SetPosition({20.f * static_cast<float>(i), 0.f, 0.f});
    auto* trigger = objs.dropZone->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->isStatic = true;
    trigger->size = glm::vec3(2.f);
    objs.zone = objs.dropZone->AddComponent<MissionDropZone>();
    objs.zone->missionManager = s.manager;
    objs.dummyDoor = &Hidden(e, "DummyDoor" + n);
    objs.doorAnimator = &e.CreateObject("Door" + n);
    mission.dropZone = objs.dropZone;
    mission.dummyDoor = objs.dummyDoor;
    mission.doorAnimator = objs.doorAnimator;
    m.missions.push_back(std::move(mission));
    s.missions.push_back(std::move(objs));
  }
  return s;
}

/// @brief The built scene in a running engine, with helpers to deliver objects.
class MissionScene {
 public:
  // A list, not a vector: {{"Key", "Doll"}} must mean one mission of two items.
  explicit MissionScene(std::initializer_list<std::vector<std::string>> missionItems, int extraSlots = 0)
      : items_(missionItems), extraSlots_(extraSlots) {
    s = BuildMissionScene(t.engine, items_, sounds, extraSlots_);
  }

  /// @brief The item names of each mission, as built (for rebuilding the level on reload).
  [[nodiscard]] const std::vector<std::vector<std::string>>& Items() const { return items_; }

  /// @brief The first frame: the manager starts and sets up mission 0.
  void Begin() { t.engine.Step(kFrame); }

  /// @brief A "pick" object (with a small moving collider) parked far from every zone.
  engine::SceneObject& Pick(const std::string& name, const std::string& tag = "pick") {
    engine::SceneObject& o = t.engine.CreateObject(name);
    o.SetTag(tag);
    o.SetPosition(Parking());
    o.AddComponent<engine::SphereCollider>()->radius = 0.25f;
    return o;
  }

  /// @brief Shows the current mission's drop zone (as picking an object up does in the level).
  void ShowCurrentZone() {
    if (Mission* current = s.manager->CurrentMission(); current && current->dropZone) current->dropZone->SetActive(true);
  }

  /// @brief Shows the current drop zone, drops `o` into `zone` (default: the current mission's)
  /// and runs one frame. A rejected object is parked again afterwards, unless `leave`.
  void Deliver(engine::SceneObject& o, engine::SceneObject* zone = nullptr, bool leave = false) {
    ShowCurrentZone();
    if (!zone) zone = CurrentZoneObject();
    ASSERT_NE(zone, nullptr) << "no drop zone to deliver to";
    engine::Ref<engine::SceneObject> ref(&o);
    o.SetPosition(zone->Position());
    t.engine.Step(kFrame);
    if (ref && !leave) ref->SetPosition(Parking());
  }

  /// @brief Delivers a fresh object of that name; true if it was accepted (destroyed).
  bool DeliverNew(const std::string& name) {
    engine::Ref<engine::SceneObject> o(&Pick(name));
    Deliver(*o);
    return !o;
  }

  [[nodiscard]] engine::SceneObject* CurrentZoneObject() const {
    const int i = s.manager->currentMissionIndex;
    if (i < 0 || static_cast<std::size_t>(i) >= s.missions.size()) return nullptr;
    return s.missions[static_cast<std::size_t>(i)].dropZone;
  }

  /// @brief How many one-shots of `clip` the manager's source has started.
  [[nodiscard]] int Played(const std::shared_ptr<engine::AudioClip>& clip) const {
    const auto& v = s.audio->Voices();
    return static_cast<int>(std::count_if(v.begin(), v.end(), [&](const auto& voice) { return voice.clip == clip; }));
  }

  testing_support::TestEngine t{RegisterGameplayTypes};
  Sounds sounds;
  MissionSceneObjects s;

 private:
  glm::vec3 Parking() { return {0.f, 0.f, 100.f + 5.f * static_cast<float>(parked_++)}; }

  std::vector<std::vector<std::string>> items_;
  int extraSlots_ = 0;
  int parked_ = 0;
};

}  // namespace gameplay_test
