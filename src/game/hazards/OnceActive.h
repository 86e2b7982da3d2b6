#pragma once
// Marks in Prefs that the x-ray marker has been shown.

#include "platform/engine/Component.h"

class OnceActive : public engine::Component {
 public:
  /// @brief Each enable writes "xray" = 1; the mission manager writes 0 when the level ends.
  void OnEnable() override;
};
