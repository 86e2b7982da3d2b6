// Registration of the chasing enemy, the ghost and the rats: their configured fields (code
// defaults live on the classes), the ghost's operations called by name, and the scene checks
// for what each of them needs. Internal state stays unregistered so scene files cannot set it.
#include "game/hazards/EnemyTypes.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "game/hazards/ChasingEnemy.h"
#include "game/hazards/EnemySounds.h"
#include "game/hazards/Ghost.h"
#include "game/hazards/Heartbeat.h"
#include "game/hazards/Rat.h"
#include "platform/engine/Animation.h"
#include "platform/engine/TypeRegistry.h"

namespace {

// Staged components carry no registered type yet, so the type is named here.
void Problem(engine::ValidationReport& report, const engine::Component& c, std::string_view type,
             const std::string& what) {
  const std::string& scene = report.scene;
  report.Problem(fmt::format("{}{}{}: {}: {}", scene, scene.empty() ? "" : ": ", c.sceneObject().Path(), type, what));
}

// Distances, speeds and delays below 0 turn the behaviour around (a rat walking away from its
// goal, a strike that heals), so the check reports them.
void NotNegative(engine::ValidationReport& report, const engine::Component& c, std::string_view type,
                 std::string_view field, double value) {
  if (value < 0.0) Problem(report, c, type, fmt::format("{} must not be negative, found {}", field, value));
}

bool AnimatorKnowsParameter(const engine::Animator& animator, const std::string& name) {
  if (animator.HasParameter(name)) return true;
  return std::any_of(animator.transitions.begin(), animator.transitions.end(),
                     [&](const engine::AnimatorTransition& t) { return t.parameter == name; });
}

void CheckChasingEnemy(const ChasingEnemy& enemy, engine::ValidationReport& report) {
  constexpr std::string_view kType = "ChasingEnemy";
  NotNegative(report, enemy, kType, "attackDamage", enemy.attackDamage);
  NotNegative(report, enemy, kType, "attackRange", enemy.attackRange);
  NotNegative(report, enemy, kType, "attackDelay", enemy.attackDelay);
  NotNegative(report, enemy, kType, "walkSpeed", enemy.walkSpeed);
  NotNegative(report, enemy, kType, "runSpeed", enemy.runSpeed);
  NotNegative(report, enemy, kType, "chaseRange", enemy.chaseRange);

  // The controller the enemy will drive: the configured one, else the one it finds at start.
  const engine::Animator* animator = enemy.enemyAnimator.Get();
  if (!animator) animator = enemy.sceneObject().GetComponentInChildren<engine::Animator>();
  if (!animator) return;  // no animation at all is allowed
  const std::string where = animator->sceneObject().Path();
  for (const char* parameter : {ChasingEnemy::kRunningParameter, ChasingEnemy::kAttackParameter})
    if (!AnimatorKnowsParameter(*animator, parameter))
      Problem(report, enemy, kType, fmt::format("the animation controller on '{}' has no parameter '{}'", where, parameter));
  if (!animator->HasState(ChasingEnemy::kAttackState))
    Problem(report, enemy, kType,
            fmt::format("the animation controller on '{}' has no state '{}'", where, ChasingEnemy::kAttackState));
}

void CheckGhost(const Ghost& ghost, engine::ValidationReport& report) {
  constexpr std::string_view kType = "Ghost";
  NotNegative(report, ghost, kType, "moveSpeed", ghost.moveSpeed);
  NotNegative(report, ghost, kType, "attackDistance", ghost.attackDistance);
  NotNegative(report, ghost, kType, "attackCooldown", ghost.attackCooldown);
}

void CheckRat(const Rat& rat, engine::ValidationReport& report) {
  constexpr std::string_view kType = "Rat";
  NotNegative(report, rat, kType, "moveSpeed", rat.moveSpeed);
  NotNegative(report, rat, kType, "pickupDistance", rat.pickupDistance);
  // A home that travels with the rat is never reached: the loot would be held for good.
  if (const engine::SceneObject* home = rat.homePoint.Get()) {
    const engine::SceneObject& self = rat.sceneObject();
    if (home == &self || home->IsDescendantOf(&self))
      Problem(report, rat, kType, fmt::format("homePoint '{}' moves with the rat itself", home->Path()));
  }
}

}  // namespace

void RegisterEnemyTypes(engine::TypeRegistry& registry) {
  // What the player hears of the enemies: they read them and change nothing.
  registry.Component<EnemySounds>("EnemySounds")
      .Field("footstepSound", &EnemySounds::footstepSound)
      .Field("chaseSound", &EnemySounds::chaseSound)
      .Field("audioSource", &EnemySounds::audioSource)
      .Field("strideLength", &EnemySounds::strideLength)
      .Range(0.1, 5)
      .Field("stillSpeed", &EnemySounds::stillSpeed)
      .Range(0, 2)
      .Field("chaseCooldown", &EnemySounds::chaseCooldown)
      .Range(0, 60)
      .Field("lurkInterval", &EnemySounds::lurkInterval)
      .Range(0, 120)
      .Field("lurkVolume", &EnemySounds::lurkVolume)
      .Range(0, 1)
      .Validate([](const EnemySounds& s, engine::ValidationReport& report) {
        if (!s.GetComponent<ChasingEnemy>()) report.Problem(s, "the object has no ChasingEnemy to listen to");
      });
  registry.Component<Heartbeat>("Heartbeat")
      .Field("beatSound", &Heartbeat::beatSound)
      .Field("audioSource", &Heartbeat::audioSource)
      .Field("hearRange", &Heartbeat::hearRange)
      .Range(1, 100)
      .Field("panicRange", &Heartbeat::panicRange)
      .Range(0, 20)
      .Field("calmRate", &Heartbeat::calmRate)
      .Range(20, 200)
      .Field("panicRate", &Heartbeat::panicRate)
      .Range(20, 240)
      .Field("runBoost", &Heartbeat::runBoost)
      .Range(0, 60);

  registry.Component<ChasingEnemy>("ChasingEnemy")
      // Attack Settings
      .Field("attackDamage", &ChasingEnemy::attackDamage)
      .Field("attackRange", &ChasingEnemy::attackRange)
      .Field("attackDelay", &ChasingEnemy::attackDelay)
      // Movement Settings
      .Field("walkSpeed", &ChasingEnemy::walkSpeed)
      .Field("runSpeed", &ChasingEnemy::runSpeed)
      .Field("chaseRange", &ChasingEnemy::chaseRange)
      // References
      .Field("enemyAnimator", &ChasingEnemy::enemyAnimator)
      // Audio
      .Field("attackSound", &ChasingEnemy::attackSound)
      .Validate(CheckChasingEnemy);

  registry.Component<Ghost>("Ghost")
      // Movement
      .Field("moveSpeed", &Ghost::moveSpeed)
      // Attack
      .Field("attackDistance", &Ghost::attackDistance)
      .Field("attackCooldown", &Ghost::attackCooldown)
      .Op("Attack", &Ghost::Attack)
      .Op("Destroy", &Ghost::Destroy)
      .Validate(CheckGhost);

  registry.Component<Rat>("Rat")
      .Field("moveSpeed", &Rat::moveSpeed)
      .Field("pickupDistance", &Rat::pickupDistance)
      .Field("homePoint", &Rat::homePoint)
      .Validate(CheckRat);
}
