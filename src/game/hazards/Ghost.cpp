// Ghost hazard: a straight-line flyer that homes in on the "Player"-tagged object, logs one
// attack when it gets close and is gone 0.5 s later. It deals no damage and ignores level
// geometry; it relies only on the engine's transforms, game time and delayed calls.
#include "game/hazards/Ghost.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

constexpr float kMinDirectionLength = 0.00001f;

// Rotation whose +Z (forward) axis points along the unit vector `u`. The look-at helper
// points −Z at its argument, hence the negation; straight up or down needs another up axis.
glm::quat FacingAlong(const glm::vec3& u) {
  glm::vec3 up{0.f, 1.f, 0.f};
  if (glm::length(glm::cross(u, up)) < 1e-4f) up = {0.f, 0.f, 1.f};
  return glm::quatLookAt(-u, up);
}

}  // namespace

void Ghost::OnEnable() {
  engine::SceneObject* found = engine().FindWithTag("Player");
  if (!found) {
    // Keep whatever player an earlier enable found.
    engine().log().Warning("Ghost: No Player found in scene with tag 'Player'");
    return;
  }
  player = found;
}

void Ghost::Update() {
  if (!player) return;
  engine::SceneObject& self = sceneObject();

  const glm::vec3 v = player->Position() - self.Position();
  const float length = glm::length(v);
  const glm::vec3 u = length > kMinDirectionLength ? v / length : glm::vec3(0.f);

  self.SetPosition(self.Position() + u * moveSpeed * engine().time().deltaTime());
  // On top of the player there is no direction to face: keep the last facing.
  if (u != glm::vec3(0.f)) self.SetRotation(FacingAlong(u));

  const float distance = glm::distance(self.Position(), player->Position());
  const auto now = static_cast<float>(engine().time().time());
  if (distance <= attackDistance && now - lastAttackTime >= attackCooldown) {
    Attack();
    lastAttackTime = now;
  }
}

void Ghost::Attack() {
  Invoke("Destroy", kRemovalDelay);
  engine().log().Info("Ghost attacks the player!");
}

void Ghost::Destroy() { engine().Destroy(&sceneObject()); }
