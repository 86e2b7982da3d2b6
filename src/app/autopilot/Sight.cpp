// Seeing the level: the player object tagged "Player" and what hangs off it, the mission
// manager's running mission.
#include "app/autopilot/Sight.h"

namespace app::autopilot {

// Builds one frame's picture of the player from the object tagged "Player", as plain pointers and
// positions. Without that object or a controller there is no result; the other pointers may be
// null in a valid Sight.
std::optional<Sight> Sight::Look(const engine::Engine& engine) {
  engine::SceneObject* body = engine.FindWithTag("Player");
  if (!body) return std::nullopt;
  Sight s;
  s.body = body;
  s.controller = engine::FirstPersonController::Of(*body);
  // The controller may sit on a child object. It must be found before ViewOrigin is called through
  // it below.
  if (!s.controller) s.controller = body->GetComponentInChildren<engine::FirstPersonController>();
  if (!s.controller) return std::nullopt;
  s.pickUp = body->GetComponentInChildren<engine::PickUpInteraction>();
  s.hands = body->GetComponentInChildren<engine::PlayerHands>();
  s.health = body->GetComponent<PlayerHealth>();
  s.manager = MissionManager::instance.Get();
  s.mission = s.manager ? s.manager->CurrentMission() : nullptr;
  s.feet = body->Position();
  s.eye = s.controller->ViewOrigin();
  return s;
}

std::vector<std::string> Sight::NeededNames() const {
  std::vector<std::string> names;
  if (!mission) return names;
  // Two uncollected items sharing a name give two entries.
  for (const MissionItem& item : mission->items)
    if (!item.collected) names.push_back(item.objectName);
  return names;
}

}  // namespace app::autopilot
