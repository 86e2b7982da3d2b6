#pragma once
// One thing the player is after in the level, and how it is described in reports.

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace app::autopilot {

enum class GoalKind { None, Fetch, Deliver, Chain, Switch, WalkIn };

struct Goal {
  GoalKind kind = GoalKind::None;
  engine::Ref<engine::SceneObject> object;
  std::string what;     // for reports: what the player is after
  std::string because;  // and why, when it is not plain

  /// @brief The same thing to do to the same object (the words may differ).
  [[nodiscard]] bool SameAs(const Goal& other) const {
    return kind == other.kind && object.Get() == other.object.Get();
  }
};

}  // namespace app::autopilot
