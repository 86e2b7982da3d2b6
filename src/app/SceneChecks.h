#pragma once
// Scene checks that look at a whole staged level at once rather than one component: can the
// player play at all (one player, alive, with a transform that survives moving), and walk
// from the start to every mission item and interaction point?
//
// Doors: the navigation mesh is built once, when the scene loads. A closed door baked into it
// as an obstacle would keep its hole after it opens, so doors never feed the mesh (navArea
// "none"); they stop the player's body through the character mover instead. The check
// therefore walks the house with every door open and reports any door that is baked in.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/NavMesh.h"
#include "platform/engine/TypeRegistry.h"

namespace app {

/// @brief The boxes the engine feeds its navigation mesh when this staged scene loads: enabled
/// box colliders of active objects that resolve to a walkable floor or an obstacle.
[[nodiscard]] std::vector<engine::NavBox> StagedNavBoxes(const engine::StagedScene& staged);

/// @brief Reports, one line each ("<scene>: <object path>: <what>"): a second active object
/// tagged "Player", a PlayerHealth at 0 or below, a player scaled to 0 or under a parent whose
/// scale cannot be undone (its first step would be NaN), mission items with no
/// object to match, items the pick-up or the drop zones cannot see, doors baked into the mesh,
/// navigation agents off the mesh, and every mission item, button point, button sensor,
/// interactable and drop zone that cannot be reached on the mesh from the player's start.
/// Scenes nobody walks in (no player, no missions, no agents: menus, the win screen) pass.
void CheckReachability(engine::Engine& engine, const engine::StagedScene& staged, engine::ValidationReport& report);

}  // namespace app
