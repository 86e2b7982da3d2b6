#pragma once
// The mission-complete panel's words: each time the panel is shown it says which door opened,
// from a line per mission (the mission just finished). Sits on the panel.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/UI.h"

class MissionCompleteMessage final : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  /// One line per mission, in mission order: what finishing it opened.
  std::vector<std::string> messages;

  /// Each time the panel is shown: the line of the mission just completed, if there is one.
  void OnEnable() override;
};
