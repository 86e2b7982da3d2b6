// The level-wide scene checks: builds, from the staged objects, the navigation mesh the scene
// will get when it loads, and walks it from the player's start to every mission item and
// interaction point. Reach distances come from the scene's own player rig (eye height, pick-up
// and interact distances, the hands), so moving a camera or shortening an arm is checked too.
// Depends on the engine's navigation mesh and the game's mission, hazard and kit components.
#include "app/SceneChecks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/gameplay/MissionDropZone.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/ButtonSequenceManager.h"
#include "game/hazards/ButtonTrigger.h"
#include "game/hazards/DemoSwitchActivationScript.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/Interactable.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "platform/fpkit/PlayerHands.h"

namespace app {

namespace {

using engine::SceneObject;

constexpr const char* kPickTag = "pick";
constexpr const char* kPlayerTag = "Player";
// Used where the scene has no player rig to read them from.
constexpr float kDefaultEyeHeight = 1.6f;
constexpr float kDefaultReach = 2.f;
constexpr float kDefaultHandReach = 0.9f;
constexpr float kDefaultCarryAhead = 0.9f;
constexpr float kHandRadiusAllowance = 0.1f;
// Start and agents must stand on the mesh, give or take the mesh's own height above the floor.
const glm::vec3 kOnMeshSearch{0.5f, 1.f, 0.5f};
// How far a point may drift, relative to its size, through a parent's transform and back.
constexpr float kRoundTripTolerance = 1e-3f;

/// What the player's body can do, read from the scene's rig.
struct Rig {
  const SceneObject* body = nullptr;
  glm::vec3 start{0.f};
  float eyeHeight = kDefaultEyeHeight;
  float pickDistance = kDefaultReach;
  float interactDistance = kDefaultReach;
  float handReach = kDefaultHandReach;    // horizontal, from where the body stands
  float carryAhead = kDefaultCarryAhead;  // a carried object hangs this far in front
};

/// How a target is reached: along the view from the eye, or by standing near it.
enum class ReachKind { View, Horizontal };

struct Target {
  const SceneObject* object = nullptr;
  std::string role;  // what it is, for the message
  ReachKind kind = ReachKind::Horizontal;
  float reach = 0.f;  // metres from the nearest spot on the mesh (or from the eye there)
};

std::string Vec(const glm::vec3& v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }
std::string Scale(const glm::vec3& v) { return fmt::format("({:g}, {:g}, {:g})", v.x, v.y, v.z); }
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Checker {
 public:
  Checker(engine::Engine& engine, const engine::StagedScene& staged, engine::ValidationReport& report)
      : engine_(engine), staged_(staged), report_(report) {}

  void Run() {
    FindRig();
    for (const auto& o : staged_.objects) Collect(*o);
    CheckPlayable();
    CheckItems();
    CheckDoors();
    // Menus and screens: nobody walks there (a screen may still press a switch through a button).
    if (!rig_.body && managers_.empty() && agents_.empty()) return;

    engine::NavMesh mesh;
    std::string error;
    const auto boxes = StagedNavBoxes(staged_);
    if (std::none_of(boxes.begin(), boxes.end(), [](const engine::NavBox& b) { return b.walkable; }))
      return Problem(nullptr, "the scene has no walkable floor, so nothing in it can be reached on foot");
    if (!mesh.Build(boxes, engine_.navigation().settings, &error))
      return Problem(nullptr, "the navigation mesh cannot be built: " + error);

    CheckAgents(mesh);
    if (!rig_.body) {
      if (!managers_.empty())
        Problem(nullptr, fmt::format("no active object is tagged \"{}\": nobody can deliver the missions' items",
                                     kPlayerTag));
      return;
    }
    if (!mesh.ClosestPoint(rig_.start, kOnMeshSearch))
      return Problem(rig_.body, fmt::format("the player's start {} is off the navigation mesh", Vec(rig_.start)));
    for (const Target& t : targets_) CheckTarget(mesh, t);
  }

 private:
  void Problem(const SceneObject* where, const std::string& what) {
    const std::string& scene = report_.scene;
    std::string line = scene;
    if (where) line += (line.empty() ? "" : ": ") + where->Path();
    line += (line.empty() ? "" : ": ") + what;
    report_.Problem(std::move(line));
  }

  // --- The player ---

  void FindRig() {
    for (const auto& o : staged_.objects)
      if (o->CompareTag(kPlayerTag) && o->ActiveInHierarchy()) {
        rig_.body = o.get();
        break;
      }
    if (!rig_.body) return;
    const SceneObject& body = *rig_.body;
    rig_.start = body.Position();
    const SceneObject* eye = nullptr;
    if (const auto* controller = body.GetComponent<engine::FirstPersonController>()) {
      rig_.interactDistance = controller->interactDistance;
      eye = controller->camera.Get();
    }
    if (!eye)
      if (const auto* camera = body.GetComponentInChildren<engine::Camera>(true)) eye = &camera->sceneObject();
    if (eye) rig_.eyeHeight = eye->Position().y - rig_.start.y;
    if (const auto* pickUp = body.GetComponentInChildren<engine::PickUpInteraction>(true)) {
      rig_.pickDistance = pickUp->pickDistance;
      rig_.carryAhead = std::max(pickUp->holdOffset.z, 0.f);
    }
    if (const auto* hands = body.GetComponentInChildren<engine::PlayerHands>(true)) {
      const glm::vec3 rest = hands->sceneObject().Position() - rig_.start;
      rig_.handReach = std::hypot(rest.x, rest.z) + hands->reachDistance + kHandRadiusAllowance;
    }
  }

  // --- Whether the player can play at all ---

  void CheckPlayable() {
    const SceneObject* first = nullptr;
    for (const auto& o : staged_.objects) {
      if (!o->CompareTag(kPlayerTag) || !o->ActiveInHierarchy()) continue;
      if (!first) {
        first = o.get();
        continue;
      }
      Problem(o.get(), fmt::format("a second active object tagged \"{}\" (the first is '{}'): enemies, hazards and "
                                   "the camera follow only the first",
                                   kPlayerTag, first->Path()));
    }
    for (const auto& o : staged_.objects)
      for (const PlayerHealth* health : o->GetComponents<PlayerHealth>())
        if (!(health->health > 0.f))
          Problem(o.get(), fmt::format("PlayerHealth.health is {} at the start: the player is dead before the level "
                                       "begins",
                                       health->health));
    if (rig_.body) CheckBodyScale(*rig_.body);
  }

  /// Moving the body turns its world position back into its parent's space: a parent whose
  /// scale cannot be undone (0 on an axis, or so large the inverse overflows) gives NaN.
  void CheckBodyScale(const SceneObject& body) {
    const glm::vec3 step = body.Position() + glm::vec3(1.f, 0.f, 1.f);
    for (const SceneObject* parent = body.Parent(); parent; parent = parent->Parent()) {
      const glm::vec3 back = parent->TransformPoint(parent->InverseTransformPoint(step));
      if (IsFinite(back) && glm::length(back - step) <= kRoundTripTolerance * std::max(1.f, glm::length(step))) continue;
      return Problem(&body, fmt::format("the player's parent '{}' is scaled {}: the player's first step puts it at NaN",
                                        parent->Path(), Scale(parent->LossyScale())));
    }
    const glm::vec3 scale = body.LossyScale();
    if (scale.x == 0.f || scale.y == 0.f || scale.z == 0.f)
      Problem(&body, fmt::format("the player is scaled to 0 on an axis {}: its body, view and reach collapse",
                                 Scale(scale)));
  }

  // --- What must be reached ---

  void Add(const SceneObject* object, std::string role, ReachKind kind, float reach) {
    if (!object || !seen_.insert(object).second) return;
    targets_.push_back({object, std::move(role), kind, reach});
  }

  void Collect(const SceneObject& o) {
    for (const auto& c : o.Components()) {
      if (auto* manager = dynamic_cast<const MissionManager*>(c.get())) managers_.push_back(manager);
      if (auto* chain = dynamic_cast<const ButtonSequenceManager*>(c.get())) chains_.push_back(chain);
      if (auto* agent = dynamic_cast<const engine::NavAgent*>(c.get())) agents_.push_back(agent);
      if (auto* zone = dynamic_cast<const MissionDropZone*>(c.get())) zones_.push_back(&zone->sceneObject());
      if (dynamic_cast<const ButtonTrigger*>(c.get()))
        Add(&o, "button sensor", ReachKind::Horizontal, rig_.handReach + SmallestHalfWidth(o));
      if (auto* sw = dynamic_cast<const DemoSwitchActivationScript*>(c.get()); sw && sw->objectToSpawn)
        spawnable_.insert(sw->objectToSpawn->Name());
      if (dynamic_cast<const engine::Interactable*>(c.get()))
        Add(&o, "interactable", ReachKind::View, rig_.interactDistance + SmallestHalfWidth(o));
    }
  }

  /// Half the narrowest horizontal side of the first collider on `o` or below it: how far
  /// inside its surface its position lies.
  static float SmallestHalfWidth(const SceneObject& o) {
    if (const auto* box = o.GetComponentInChildren<engine::BoxCollider>(true)) {
      const glm::vec3 half = box->WorldHalfExtents();
      return std::min(half.x, half.z);
    }
    if (const auto* sphere = o.GetComponentInChildren<engine::SphereCollider>(true)) return sphere->WorldRadius();
    return 0.f;
  }

  void CollectMissionTargets() {
    for (const MissionManager* manager : managers_)
      for (std::size_t i = 0; i < manager->missions.size(); ++i) {
        const Mission& m = manager->missions[i];
        for (std::size_t k = 0; k < m.buttonPoints.size(); ++k)
          Add(m.buttonPoints[k].Get(), fmt::format("button point (missions[{}].buttonPoints[{}])", i, k),
              ReachKind::Horizontal, rig_.interactDistance);
        if (const SceneObject* zone = m.dropZone.Get())
          Add(zone, fmt::format("drop zone (missions[{}].dropZone)", i), ReachKind::Horizontal, ZoneReach(*zone));
      }
    for (const SceneObject* zone : zones_) Add(zone, "drop zone", ReachKind::Horizontal, ZoneReach(*zone));
  }

  /// Carrying an object into the zone's trigger: the body may stop that far short of its middle.
  float ZoneReach(const SceneObject& zone) const { return SmallestHalfWidth(zone) + rig_.carryAhead; }

  // --- Mission items ---

  void CheckItems() {
    // Every delivery destroys its object, so a name listed n times needs n objects.
    struct Need {
      int count = 0;
      const MissionManager* manager = nullptr;
      std::string first;  // "missions[i].items[k]"
    };
    std::map<std::string, Need> needs;
    for (const MissionManager* manager : managers_)
      for (std::size_t i = 0; i < manager->missions.size(); ++i)
        for (std::size_t k = 0; k < manager->missions[i].items.size(); ++k) {
          const std::string& name = manager->missions[i].items[k].objectName;
          if (name.empty()) continue;  // the mission check reports it
          Need& need = needs[name];
          if (need.count++ == 0) {
            need.manager = manager;
            need.first = fmt::format("missions[{}].items[{}]", i, k);
          }
        }

    for (const auto& [name, need] : needs) {
      int found = 0;
      const SceneObject* wrongTag = nullptr;
      for (const auto& o : staged_.objects) {
        if (o->Name() != name) continue;
        if (!o->CompareTag(kPickTag)) {
          if (!wrongTag) wrongTag = o.get();
          continue;
        }
        ++found;
        CheckItemObject(*o, name);
      }
      if (spawnable_.count(name)) continue;  // a switch makes more on demand
      const SceneObject& where = need.manager->sceneObject();
      if (found == 0 && wrongTag)
        Problem(&where, fmt::format("{} '{}': '{}' has that name but is tagged '{}', not \"{}\"; it can never be "
                                    "delivered", need.first, name, wrongTag->Path(), wrongTag->Tag(), kPickTag));
      else if (found == 0)
        Problem(&where, fmt::format("{} '{}': no object tagged \"{}\" has that name; the mission can never be completed",
                                    need.first, name, kPickTag));
      else if (found < need.count)
        Problem(&where, fmt::format("'{}' is listed {} times but only {} object(s) carry the name; the missions can "
                                    "never all be completed", name, need.count, found));
    }
    CollectMissionTargets();
  }

  void CheckItemObject(const SceneObject& item, const std::string& name) {
    // The pick-up's view finds solid colliders only; the drop zone's trigger feels any moving one.
    bool solid = false;
    bool moving = false;
    for (const engine::Collider* c : item.GetComponents<engine::Collider>()) {
      if (!c->enabled()) continue;
      solid = solid || !c->isTrigger;
      moving = moving || !c->isStatic;
    }
    if (!solid)
      Problem(&item, fmt::format("mission item '{}' has no enabled solid collider: the pick-up can never see it", name));
    else if (!moving)
      Problem(&item, fmt::format("mission item '{}' has only static colliders: drop zones never feel static colliders",
                                 name));
    Add(&item, fmt::format("mission item '{}'", name), ReachKind::View, rig_.pickDistance + SmallestHalfWidth(item));
  }

  // --- Doors and agents ---

  void CheckDoors() {
    std::vector<std::pair<const SceneObject*, std::string>> doors;
    for (const MissionManager* manager : managers_)
      for (std::size_t i = 0; i < manager->missions.size(); ++i) {
        const Mission& m = manager->missions[i];
        if (m.dummyDoor) doors.emplace_back(m.dummyDoor.Get(), fmt::format("missions[{}].dummyDoor", i));
        if (m.doorAnimator) doors.emplace_back(m.doorAnimator.Get(), fmt::format("missions[{}].doorAnimator", i));
      }
    for (const ButtonSequenceManager* chain : chains_)
      if (chain->doorAnimator)
        doors.emplace_back(&chain->doorAnimator->sceneObject(),
                           fmt::format("the door of the button chain '{}'", chain->sceneObject().Path()));
    std::set<const engine::Collider*> reported;
    for (const auto& [door, role] : doors) CheckDoor(*door, role, reported);
  }

  void CheckDoor(const SceneObject& o, const std::string& role, std::set<const engine::Collider*>& reported) {
    if (!o.ActiveInHierarchy()) return;  // not part of the mesh the scene loads with
    for (const engine::BoxCollider* box : o.GetComponents<engine::BoxCollider>()) {
      if (!box->enabled() || box->Area() == engine::NavArea::None || !reported.insert(box).second) continue;
      Problem(&o, fmt::format("{} is baked into the navigation mesh (navArea '{}'); the mesh is built once at load, "
                              "so the way would stay blocked for the enemy after the door opens: set navArea \"none\"",
                              role, box->navArea));
    }
    for (const SceneObject* child : o.Children()) CheckDoor(*child, role, reported);
  }

  void CheckAgents(const engine::NavMesh& mesh) {
    for (const engine::NavAgent* agent : agents_) {
      const glm::vec3 p = agent->sceneObject().Position();
      if (!mesh.ClosestPoint(p, kOnMeshSearch))
        Problem(&agent->sceneObject(), fmt::format("NavAgent: stands off the navigation mesh at {}", Vec(p)));
    }
  }

  // --- Walking ---

  void CheckTarget(const engine::NavMesh& mesh, const Target& t) {
    const glm::vec3 goal = t.object->Position();
    std::vector<glm::vec3> corners;
    bool complete = false;
    if (!mesh.FindPath(rig_.start, goal, corners, &complete) || corners.empty())
      return Problem(t.object, fmt::format("{} at {} is not near any walkable floor", t.role, Vec(goal)));
    if (!complete)
      return Problem(t.object, fmt::format("{} at {} cannot be reached on the navigation mesh from the player's "
                                           "start {}", t.role, Vec(goal), Vec(rig_.start)));
    // The path ends on the mesh as near the goal as the floor allows.
    const glm::vec3 stand = corners.back();
    const float across = std::hypot(goal.x - stand.x, goal.z - stand.z);
    if (t.kind == ReachKind::Horizontal) {
      if (across > t.reach)
        Problem(t.object, fmt::format("{} at {} is {:.2f} m from the nearest floor the player can walk to, "
                                      "beyond the {:.2f} m the player reaches", t.role, Vec(goal), across, t.reach));
      return;
    }
    const float up = goal.y - (stand.y + rig_.eyeHeight);
    const float fromEye = std::hypot(across, up);
    if (fromEye > t.reach)
      Problem(t.object, fmt::format("{} at {} is {:.2f} m from the player's eye at the nearest floor, beyond the "
                                    "{:.2f} m the player reaches", t.role, Vec(goal), fromEye, t.reach));
  }

  engine::Engine& engine_;
  const engine::StagedScene& staged_;
  engine::ValidationReport& report_;
  Rig rig_;
  std::vector<const MissionManager*> managers_;
  std::vector<const ButtonSequenceManager*> chains_;
  std::vector<const engine::NavAgent*> agents_;
  std::vector<const SceneObject*> zones_;
  std::set<std::string> spawnable_;
  std::vector<Target> targets_;
  std::set<const SceneObject*> seen_;
};

}  // namespace

std::vector<engine::NavBox> StagedNavBoxes(const engine::StagedScene& staged) {
  // The same selection the engine makes over the attached scene right after a load.
  std::vector<engine::NavBox> boxes;
  for (const auto& o : staged.objects) {
    if (!o->ActiveInHierarchy()) continue;
    for (const engine::BoxCollider* box : o->GetComponents<engine::BoxCollider>()) {
      if (!box->enabled()) continue;
      const engine::NavArea area = box->Area();
      if (area != engine::NavArea::Walkable && area != engine::NavArea::Obstacle) continue;
      engine::NavBox nav;
      nav.center = box->WorldCenter();
      nav.halfExtents = glm::abs(box->size * o->LossyScale()) * 0.5f;
      nav.rotation = o->Rotation();
      nav.walkable = area == engine::NavArea::Walkable;
      boxes.push_back(nav);
    }
  }
  return boxes;
}

void CheckReachability(engine::Engine& engine, const engine::StagedScene& staged, engine::ValidationReport& report) {
  Checker(engine, staged, report).Run();
}

}  // namespace app
