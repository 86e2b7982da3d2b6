#pragma once
// Reveals the children of a group one by one, half a second of scaled time apart.

#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class Babies : public engine::Component {
 public:
  /// The group in the scene whose (initially hidden) children are revealed.
  engine::Ref<engine::SceneObject> babiesPrefab;

  /// @brief Starts the reveal once, before the first frame.
  void Start() override;
  /// @brief The reveal: child 0 at once, then one more every 0.5 s until none is left.
  [[nodiscard]] engine::FrameTask ActivateBabies();
  /// @brief Starts the reveal task; what the operation "ActivateBabies" runs when called by name.
  void StartActivateBabies();
};
