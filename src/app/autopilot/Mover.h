#pragma once
// Moving the player in the level, as its thumbs would: which way to look and to walk this
// frame, which press to make, and how that becomes the frame's input in the controller's own
// axes. Its one close-range step, ReachFor, gets within reach of a thing and looks at it
// until the thing is the one in view, for whoever then acts on it.

#include <glm/glm.hpp>
#include <limits>

#include "app/autopilot/PathFollower.h"
#include "app/autopilot/RunContext.h"
#include "app/autopilot/Sight.h"
#include "platform/engine/Input.h"

namespace app::autopilot {

class Mover {
 public:
  /// Close enough to the end of a path.
  static constexpr float kArrive = 0.35f;

  enum class Reach {
    OnTheWay,  // walking up to it
    Aiming,    // within reach, waiting for it to come into view
    Act,       // within reach and in view: act now
    GaveUp,    // within reach for long, and it never came into view
  };

  /// Where to stand and how to look so that a point fixed in the view's axes (the hands'
  /// reach, the carried object) lands on a target.
  struct Placement {
    glm::vec3 stand{0.f};  // feet
    float yaw = 0.f;
    float pitch = 0.f;
  };

  explicit Mover(RunContext& ctx) : ctx_(ctx) {}

  /// @brief How fast it turns, degrees per frame: each run has its own pace.
  void SetTurnRate(float degreesPerFrame) { maxTurn_ = degreesPerFrame; }
  /// @brief Forgets last frame's wishes: no turn, no walk, no press.
  void BeginFrame();

  void Pick() { presses_.pick = true; }
  void Interact() { presses_.interact = true; }
  void Touch() { presses_.touch = true; }
  void DropPresses() { presses_ = {}; }

  void Face(float yaw, float pitch) {
    wantYaw_ = yaw;
    wantPitch_ = pitch;
  }
  void FacePoint(const Sight& s, const glm::vec3& point);
  void StopFacing() { wantYaw_ = wantPitch_ = kNaN; }
  /// @brief Turns slowly on the spot, level, as someone looking for something.
  void LookAround(const Sight& s) { Face(s.controller->Yaw() + 1.5f, 0.f); }

  /// @brief Walks the mesh towards `goal`; true once within `arrive` of the path's end.
  bool WalkTo(const Sight& s, const glm::vec3& goal, float arrive);
  /// @brief Steps straight towards `point` (close range, no path), at most `speedScale` of walking.
  void StepTowards(const Sight& s, const glm::vec3& point, float speedScale);
  /// @brief Walks along `direction` (world, horizontal) this frame, whatever else was wished.
  void Push(const glm::vec3& direction) {
    wantMove_ = direction;
    wantRun_ = false;
  }
  void Run() { wantRun_ = true; }
  /// @brief This frame's wished walk: world, horizontal, up to 1 (a fraction of the speed).
  [[nodiscard]] const glm::vec3& Moving() const { return wantMove_; }
  void ResetPath() { path_.Reset(); }
  /// @brief `p` on the level's walking mesh.
  [[nodiscard]] glm::vec3 NavPoint(const glm::vec3& p) const;

  /// @brief Gets within `reach` (a reach distance, less a margin) of `target` and looks at
  /// it; `ready` says the target is the one in view and may be acted on.
  Reach ReachFor(const Sight& s, engine::SceneObject& target, float reach, bool ready);
  /// @brief Within reach of the target since some frame (cleared when walking up to it).
  [[nodiscard]] bool Close() const { return closeSince_ >= 0.0; }
  void ResetReach() { closeSince_ = -1.0; }

  [[nodiscard]] static Placement PlaceFor(const Sight& s, const glm::vec3& target, const glm::vec3& inView,
                                          float minPitch, float maxPitch);

  /// @brief The wished view, walk and presses as this frame's input.
  [[nodiscard]] engine::InputState Compose(const Sight& s) const;

 private:
  static constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  static constexpr float kReachMargin = 0.25f;  // aim to stand this well within a reach
  static constexpr float kWalkNear = 0.8f;      // walk, not run, for the last metres

  [[nodiscard]] bool InReach(const Sight& s, const engine::SceneObject& target, float reach) const;

  RunContext& ctx_;
  PathFollower path_;
  float maxTurn_ = 12.f;  // degrees per frame
  double closeSince_ = -1.0;

  // This frame's wishes.
  float wantYaw_ = kNaN;
  float wantPitch_ = kNaN;
  glm::vec3 wantMove_{0.f};
  bool wantRun_ = false;
  engine::InputState presses_;
};

}  // namespace app::autopilot
