#pragma once
// Rat: a thief that walks straight to the nearest "pick"-tagged object, takes it on its back,
// turns about and carries it to its home point, where both are destroyed.

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class Rat : public engine::Component {
 public:
  /// Distance below which a carrying rat counts as home.
  static constexpr float kHomeDistance = 0.5f;
  /// Where the loot sits, in the rat's own axes and scale.
  static constexpr glm::vec3 kCarryOffset{0.f, 0.5f, 0.f};

  float moveSpeed = 3.f;
  float pickupDistance = 0.7f;
  engine::Ref<engine::SceneObject> homePoint;  // set in the scene or by the spawning switch

  // Internal state.
  engine::Ref<engine::SceneObject> targetObject;  // what the rat is after, then its loot
  bool carryingObject = false;
  bool rotatedForReturn = false;

  /// Update phase, every frame: search, go for the target and pick it up, or carry it home.
  void Update() override;

 private:
  void FindTarget();
  void MoveTowards(const glm::vec3& position);
  void PickUpObject();
};
