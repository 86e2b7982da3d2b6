// The enemy's footfalls and growls, from its movement and its distance to the player, on
// scaled time (a paused game is silent). Depends on the chasing enemy's public fields.
#include "game/hazards/EnemySounds.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

void EnemySounds::Start() {
  enemy_ = GetComponent<ChasingEnemy>();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  last_ = sceneObject().Position();
  haveLast_ = true;
}

void EnemySounds::Update() {
  const float dt = engine().time().deltaTime();
  if (dt <= 0.f) return;
  const glm::vec3 now = sceneObject().Position();
  const glm::vec2 moved(now.x - last_.x, now.z - last_.z);
  const float step = haveLast_ ? glm::length(moved) : 0.f;
  last_ = now;
  haveLast_ = true;
  speed_ = step / dt;

  const ChasingEnemy* enemy = enemy_.Get();
  const float run = enemy ? std::max(enemy->runSpeed, 0.1f) : 3.5f;
  const float pace = std::clamp(speed_ / run, 0.f, 1.f);
  if (speed_ > stillSpeed) {
    travelled_ += step;
    const float stride = std::max(strideLength, 0.05f) * (1.f + 0.5f * pace);
    if (travelled_ >= stride) {
      travelled_ = 0.f;
      ++footfalls_;
      Play(footstepSound, 0.35f + 0.65f * pace);
    }
  } else {
    travelled_ = 0.f;  // the first footfall of a start comes after a stride
  }

  // Chasing as the enemy counts it: the player within its chase range.
  const engine::SceneObject* player = enemy ? enemy->player.Get() : nullptr;
  const bool chasing = player && glm::distance(now, player->Position()) <= enemy->chaseRange;
  sinceChaseGrowl_ += dt;
  sinceLurkGrowl_ += dt;
  if (chasing && !chasing_ && sinceChaseGrowl_ >= chaseCooldown) {
    sinceChaseGrowl_ = 0.f;
    sinceLurkGrowl_ = 0.f;
    ++growls_;
    Play(chaseSound, 1.f);
  } else if (!chasing && player && lurkInterval > 0.f && sinceLurkGrowl_ >= lurkInterval) {
    sinceLurkGrowl_ = 0.f;
    ++growls_;
    Play(chaseSound, lurkVolume);
  }
  chasing_ = chasing;
}

void EnemySounds::Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) {
  if (clip && audioSource) audioSource->PlayOneShot(clip, volume);
}
