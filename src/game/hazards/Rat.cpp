// Rat hazard: steals deliverable mission objects (tag "pick") and carries them to its home
// point, where the loot and the rat are destroyed. Straight-line movement on scaled time;
// uses only the engine's transforms, tag look-ups and destruction.
#include "game/hazards/Rat.h"

#include <vector>

#include "platform/engine/Engine.h"

void Rat::Update() {
  engine::SceneObject& self = sceneObject();
  if (carryingObject) {
    if (!rotatedForReturn) {
      self.RotateLocal({0.f, 1.f, 0.f}, 180.f);
      rotatedForReturn = true;
    }
    // Without a home the rat just sits on its loot.
    if (!homePoint) return;
    MoveTowards(homePoint->Position());
    if (glm::distance(self.Position(), homePoint->Position()) < kHomeDistance) {
      // Another rat that got home first may already have destroyed the loot.
      if (targetObject) engine().Destroy(targetObject.Get());
      engine().Destroy(&self);
    }
    return;
  }

  if (!targetObject) {
    FindTarget();
    return;
  }
  MoveTowards(targetObject->Position());
  // Delivered or taken home by another rat earlier this frame: it vanishes at the frame's end,
  // and the rat searches again in the next one instead of carrying nothing home.
  if (targetObject->IsDestroyRequested()) return;
  if (glm::distance(self.Position(), targetObject->Position()) < pickupDistance) PickUpObject();
}

void Rat::FindTarget() {
  const std::vector<engine::SceneObject*> candidates = engine().FindObjectsWithTag("pick");
  const glm::vec3 here = sceneObject().Position();
  engine::SceneObject* best = nullptr;
  float bestDistance = 0.f;
  for (engine::SceneObject* candidate : candidates) {
    // Already on its way out this frame (delivered, or taken home by another rat).
    if (candidate->IsDestroyRequested()) continue;
    const float d = glm::distance(here, candidate->Position());
    // Strictly nearer only, so on a tie the first found keeps it.
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  targetObject = best;
}

void Rat::MoveTowards(const glm::vec3& position) {
  engine::SceneObject& self = sceneObject();
  const glm::vec3 from = self.Position();
  const glm::vec3 offset = position - from;
  const float remaining = glm::length(offset);
  const float step = moveSpeed * engine().time().deltaTime();
  if (remaining <= step || remaining == 0.f) {
    self.SetPosition(position);
    return;
  }
  self.SetPosition(from + offset / remaining * step);
}

void Rat::PickUpObject() {
  carryingObject = true;
  targetObject->SetParent(&sceneObject(), true);
  targetObject->SetLocalPosition(kCarryOffset);
}
