// Running from the monster. Depends on the game's chasing enemy, the walking mesh and the
// controller's headings.
#include "app/autopilot/Flight.h"

#include <algorithm>
#include <limits>

#include "app/autopilot/LevelReading.h"
#include "game/hazards/ChasingEnemy.h"
#include "platform/engine/Navigation.h"

namespace app::autopilot {

std::optional<std::string> Flight::Keep(const Sight& s, Mover& mover, bool busy) {
  const double now = ctx_.Now();
  const ChasingEnemy* nearest = nullptr;
  float nearestDist = std::numeric_limits<float>::infinity();
  for (const ChasingEnemy* e : ctx_.engine.FindObjectsOfType<ChasingEnemy>()) {
    const float d = glm::distance(e->sceneObject().Position(), s.feet);
    if (d < nearestDist) {
      nearestDist = d;
      nearest = e;
    }
  }
  if (!nearest) return std::nullopt;
  const glm::vec3 enemy = nearest->sceneObject().Position();
  const float topSpeed = WatchSpeed(nearest->sceneObject());

  if (now < fleeUntil_) {
    if (nearestDist > kSafeDistance) {
      fleeUntil_ = 0.0;
      mover.ResetPath();
      return std::nullopt;
    }
    // Arrived, or the monster is cutting it off: somewhere else, still away from it.
    if ((Flat(s.feet, fleeTo_) < 1.f || Flat(enemy, fleeTo_) < Flat(s.feet, fleeTo_)) &&
        !PickFleePoint(s, enemy, mover)) {
      fleeUntil_ = 0.0;
      return std::nullopt;
    }
    mover.StopFacing();
    mover.DropPresses();
    mover.WalkTo(s, fleeTo_, 0.3f);
    mover.Run();
    return "keeping away from the monster";
  }
  // Running away only helps from a monster slower than the player's run, as seen so far.
  const bool outrun = topSpeed < s.controller->runSpeed - 0.1f;
  const bool hurt = s.health && s.health->health <= kFleeHealth;
  if (hurt && outrun && !busy && nearestDist < kTooClose && now >= nextFleeAllowed_ && PickFleePoint(s, enemy, mover)) {
    fleeUntil_ = now + kFleeSeconds;
    nextFleeAllowed_ = now + kFleeSeconds + 6.0;
    ctx_.narrator.RunningFromMonster(enemy);
  }
  return std::nullopt;
}

bool Flight::PickFleePoint(const Sight& s, const glm::vec3& enemy, Mover& mover) {
  // A reachable point on the mesh well away from the monster, not past it.
  float best = -std::numeric_limits<float>::infinity();
  const engine::NavMesh& mesh = ctx_.engine.navigation().Mesh();
  for (int i = 0; i < 32; ++i) {
    const glm::vec3 probe =
        s.feet + engine::FirstPersonController::Heading(22.5f * static_cast<float>(i)) * (i < 16 ? 7.f : 12.f);
    const auto onMesh = mesh.ClosestPoint(probe);
    if (!onMesh || Flat(*onMesh, s.feet) < 2.f) continue;
    const float walk = PathLength(mesh, s.feet, *onMesh);
    if (walk > 18.f || glm::dot(FlatDir(s.feet, *onMesh), FlatDir(s.feet, enemy)) > 0.2f) continue;
    const float score = glm::distance(*onMesh, enemy) - 0.3f * walk;
    if (score > best) {
      best = score;
      fleeTo_ = *onMesh;
    }
  }
  mover.ResetPath();
  return best > -std::numeric_limits<float>::infinity();
}

float Flight::WatchSpeed(engine::SceneObject& monster) {
  const double now = ctx_.Now();
  auto it = std::find_if(monsters_.begin(), monsters_.end(), [&](const Watched& w) { return w.object == &monster; });
  if (it == monsters_.end()) {
    monsters_.push_back({&monster, monster.Position(), now, 0.f});
    return 0.f;
  }
  if (now - it->since >= kSpeedSample) {
    const glm::vec3 p = monster.Position();
    it->topSpeed = std::max(it->topSpeed, Flat(p, it->from) / static_cast<float>(now - it->since));
    it->from = p;
    it->since = now;
  }
  return it->topSpeed;
}

}  // namespace app::autopilot
