#pragma once
// Getting unstuck: a player walking into something and getting nowhere steps aside and back
// for a moment, then tries again; after a few tries it gives the goal up.

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "app/autopilot/Mover.h"
#include "app/autopilot/RunContext.h"
#include "app/autopilot/Sight.h"

namespace app::autopilot {

class StuckWatch {
 public:
  explicit StuckWatch(RunContext& ctx) : ctx_(ctx) {}

  /// @brief Another goal: no tries yet, watched from where the player stands.
  void NewGoal(const glm::vec3& feet);
  /// @brief After this frame's walk is wished: may turn it into a step aside. Returns a
  /// reason to give the goal up once stepping aside has not helped.
  std::optional<std::string> Watch(const Sight& s, Mover& mover);

 private:
  static constexpr double kStuckSeconds = 1.5;
  static constexpr int kStuckTries = 4;

  RunContext& ctx_;
  glm::vec3 watchFrom_{0.f};
  double watchSince_ = 0.0;
  int stuckCount_ = 0;
  double unstickUntil_ = 0.0;
  glm::vec3 unstickDir_{0.f};
};

}  // namespace app::autopilot
