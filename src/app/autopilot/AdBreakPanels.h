#pragma once
// The level's ad break, as a player meets it: a break panel over the game (which freezes a
// second later). It reads the panel, then presses one of its two close controls, the one that
// may show an ad or the one that goes straight on, chosen by the run's seed for each break.

#include <optional>
#include <string>

#include "app/autopilot/Activity.h"
#include "app/autopilot/Clicker.h"
#include "app/autopilot/RunContext.h"
#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace app::autopilot {

class AdBreakPanels {
 public:
  static constexpr double kReadSeconds = 1.2;

  explicit AdBreakPanels(RunContext& ctx);

  /// @brief While a break panel is shown: works it and says what it is doing; otherwise nothing.
  [[nodiscard]] std::optional<Activity> Frame();

 private:
  RunContext& ctx_;
  engine::Random rng_;
  engine::Ref<engine::SceneObject> panel_;  // the break being dealt with
  const char* op_ = nullptr;                // the close control chosen for it
  Clicker clicker_;
};

}  // namespace app::autopilot
