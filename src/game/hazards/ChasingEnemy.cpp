// Chasing enemy hazard: follows the "Player"-tagged object on the navigation mesh and strikes
// it through PlayerHealth, showing MissionManager's blood overlay while a strike runs. The
// strike is a frame task on scaled time, so pausing the game freezes it with the agent.
#include "game/hazards/ChasingEnemy.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "game/gameplay/MissionManager.h"
#include "platform/engine/Engine.h"

namespace {

// The overlay is shared by every enemy: whichever strike ends first hides it for all.
void ShowBloodPanel(bool shown) {
  MissionManager* manager = MissionManager::instance.Get();
  if (!manager) return;
  if (engine::SceneObject* panel = manager->bloodPanel.Get()) panel->SetActive(shown);
}

}  // namespace

void ChasingEnemy::Start() {
  if (engine::SceneObject* found = engine().FindWithTag("Player")) {
    player = found;
    playerHealth = found->GetComponent<PlayerHealth>();
  }

  engine::NavAgent* navAgent = GetComponent<engine::NavAgent>();
  if (!navAgent) navAgent = sceneObject().AddComponent<engine::NavAgent>();
  navAgent->speed = walkSpeed;
  navAgent->stoppingDistance = std::max(0.f, attackRange - kStopInsideAttackRange);
  agent = navAgent;

  if (!enemyAnimator) enemyAnimator = sceneObject().GetComponentInChildren<engine::Animator>();

  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) source = sceneObject().AddComponent<engine::AudioSource>();
  audioSource = source;
}

void ChasingEnemy::Update() {
  if (!player) return;
  const glm::vec3 own = sceneObject().Position();
  const glm::vec3 target = player->Position();
  const float d = glm::distance(own, target);

  if (d <= chaseRange) {
    if (agent) {
      agent->speed = runSpeed;
      agent->SetDestination(target);
    }
    if (enemyAnimator) enemyAnimator->SetBool(kRunningParameter, true);
    // The chase goes on during a strike, so the enemy keeps following while it strikes.
    if (d <= attackRange && !isAttacking) StartTask(AttackPlayer());
  } else {
    if (agent) {
      agent->speed = walkSpeed;
      agent->SetDestination(own);  // stop where it stands
    }
    if (enemyAnimator) enemyAnimator->SetBool(kRunningParameter, false);
  }
}

void ChasingEnemy::OnDisable() {
  // The engine has already stopped the strike's task; without this the overlay would stay
  // up for good and the enemy, once enabled again, would never strike again.
  if (!isAttacking) return;
  if (enemyAnimator) enemyAnimator->SetBool(kAttackParameter, false);
  EndStrike();
}

engine::FrameTask ChasingEnemy::AttackPlayer() {
  // A dead player is not struck: the strike ends at once (and still hides the overlay).
  if (playerHealth && playerHealth->health > 0.f) {
    isAttacking = true;
    ShowBloodPanel(true);
    if (enemyAnimator) {
      enemyAnimator->Play(kAttackState);
      enemyAnimator->SetBool(kAttackParameter, true);
    }
    if (attackSound && audioSource) audioSource->PlayOneShot(attackSound);

    co_await engine::WaitForSeconds{attackDelay};
    // No second range check: a player who stepped away during the wind-up is still hit.
    if (playerHealth) playerHealth->TakeDamage(static_cast<float>(attackDamage));

    co_await engine::WaitForSeconds{kRecoverySeconds};
    if (enemyAnimator) enemyAnimator->SetBool(kAttackParameter, false);
  }
  EndStrike();
}

void ChasingEnemy::EndStrike() {
  ShowBloodPanel(false);
  isAttacking = false;
}
