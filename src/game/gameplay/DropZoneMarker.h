#pragma once
// A dim mark where the running mission's drop zone is, so it can be found before the player
// carries anything (the zone itself shows only while something is carried). Shows its
// children while its zone is the running mission's and the zone is hidden.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class DropZoneMarker final : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> zone;

  /// @brief Whether the mark should show now.
  [[nodiscard]] bool Wanted() const;

  /// Start and Update phases: shows or hides the children.
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
};
