// Following a planned mesh path corner by corner.
#include "app/autopilot/PathFollower.h"

#include "app/autopilot/LevelReading.h"

namespace app::autopilot {

// Gives one frame's heading and the distance left, reusing a stored path between calls. Next plans
// again after Reset, once the goal has moved over 0.3, or after 0.75 seconds. It then skips
// corners closer than 0.2, but never the last, so a non-empty path keeps a valid target.
PathFollower::Step PathFollower::Next(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& goal,
                                      double now) {
  if (!planned_ || glm::distance(goal, goal_) > kGoalMoved || now - plannedAt_ > kReplanSeconds)
    Plan(mesh, from, goal, now);
  while (next_ + 1 < corners_.size() && Flat(from, corners_[next_]) < kCornerReached) ++next_;
  Step s;
  if (corners_.empty()) {
    s.direction = FlatDir(from, goal);
    s.remaining = Flat(from, goal);  // no path: straight on
    return s;
  }
  s.direction = FlatDir(from, corners_[next_]);
  s.remaining = Flat(from, corners_[next_]);
  // With the next corner 2 away and later legs of 3 and 1, remaining is 6.
  for (std::size_t i = next_ + 1; i < corners_.size(); ++i) s.remaining += Flat(corners_[i - 1], corners_[i]);
  return s;
}

void PathFollower::Plan(const engine::NavMesh& mesh, const glm::vec3& from, const glm::vec3& goal, double now) {
  planned_ = true;
  plannedAt_ = now;
  goal_ = goal;
  corners_.clear();
  next_ = 0;
  // An empty list is the sign for no path, which makes Next head straight for the goal.
  if (!mesh.FindPath(from, goal, corners_)) corners_.clear();
}

}  // namespace app::autopilot
