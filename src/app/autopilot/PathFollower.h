#pragma once
// Walks mesh paths: plans with the navigation mesh's path query, re-plans as it goes (the
// goal moved, or a while has passed).

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/NavMesh.h"

namespace app::autopilot {

class PathFollower {
 public:
  struct Step {
    glm::vec3 direction{0.f};  // horizontal unit vector towards the next corner
    float remaining = 0.f;     // along the path to its end (the goal or the nearest reachable point)
  };

  /// @brief The next call plans afresh.
  void Reset() { planned_ = false; }
  /// @brief Where to head from `from` on the way to `goal`; straight on without a path.
  Step Next(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& goal, double now);

 private:
  static constexpr float kGoalMoved = 0.3f;
  static constexpr double kReplanSeconds = 0.75;
  static constexpr float kCornerReached = 0.2f;

  void Plan(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& goal, double now);

  bool planned_ = false;
  double plannedAt_ = 0.0;
  glm::vec3 goal_{0.f};
  std::vector<glm::vec3> corners_;
  std::size_t next_ = 0;
};

}  // namespace app::autopilot
