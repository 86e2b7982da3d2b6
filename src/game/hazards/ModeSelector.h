#pragma once
// Picks which of the house's monsters haunts it: the game mode the main menu stored in Prefs
// ("Mode", 0 when missing) names the child of this object that is shown; the other children
// are hidden before any of them starts.

#include "platform/engine/Component.h"

class ModeSelector final : public engine::Component {
 public:
  static constexpr const char* kModeKey = "Mode";

  /// Creation: shows child "Mode" and hides its siblings. A mode without a child of that
  /// index falls back to child 0 with a warning.
  void Awake() override;

  /// @brief The child index a stored mode selects among `childCount` children.
  [[nodiscard]] static int ChildFor(int mode, int childCount);
};
