#pragma once
// Keeping away from the monster: a hurt player runs, for a while, from a monster close by
// that it has seen to be slower than its own run, to a reachable point well away from it;
// it stops once far enough away. Not while in the middle of a press or a delivery.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/Mover.h"
#include "app/autopilot/RunContext.h"
#include "app/autopilot/Sight.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace app::autopilot {

class Flight {
 public:
  explicit Flight(RunContext& ctx) : ctx_(ctx) {}

  /// @brief Watches the monsters; while running from one it takes the mover over and says
  /// so (the activity), else nullopt. `busy`: a press or a delivery is under way.
  std::optional<std::string> Keep(const Sight& s, Mover& mover, bool busy);

 private:
  static constexpr float kFleeHealth = 35.f;    // below this the monster is run from
  static constexpr double kFleeSeconds = 8.0;   // at most this long at a time
  static constexpr float kTooClose = 4.f;       // metres: within this a hurt player runs
  static constexpr float kSafeDistance = 10.f;  // metres: far enough to stop running
  static constexpr double kSpeedSample = 0.5;   // seconds between looks at its speed

  struct Watched {
    engine::Ref<engine::SceneObject> object;
    glm::vec3 from{0.f};
    double since = 0.0;
    float topSpeed = 0.f;
  };

  /// Sets fleeTo_; false when there is nowhere to run.
  bool PickFleePoint(const Sight& s, const glm::vec3& enemy, Mover& mover);
  /// The fastest the monster has been seen to go so far, metres per second.
  float WatchSpeed(engine::SceneObject& monster);

  RunContext& ctx_;
  std::vector<Watched> monsters_;
  double fleeUntil_ = 0.0;
  double nextFleeAllowed_ = 0.0;
  glm::vec3 fleeTo_{0.f};
};

}  // namespace app::autopilot
