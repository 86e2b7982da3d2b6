#pragma once
// Working at the chosen goal, close up: taking an item, carrying it into the drop zone,
// touching a chain button with the hands, pressing a switch and waiting to see what it did,
// walking into a trigger, putting down what is not wanted. How to get there is the mover's;
// what to go for is the chooser's; this says what came of it.

#include <optional>
#include <string>

#include "app/autopilot/Activity.h"
#include "app/autopilot/Goal.h"
#include "app/autopilot/Mover.h"
#include "app/autopilot/RunContext.h"
#include "app/autopilot/Sight.h"

namespace app::autopilot {

class GoalWork {
 public:
  /// What came of one frame's work.
  struct Result {
    std::optional<Activity> activity;              // what it is doing now, when there is something new to say
    bool done = false;                             // finished with the goal
    std::optional<std::string> giveUp;             // give the goal up, for this reason
    engine::SceneObject* pressedSwitch = nullptr;  // an ordinary switch pressed this frame
  };

  GoalWork(RunContext& ctx, Mover& mover) : ctx_(ctx), mover_(mover) {}

  /// @brief Another goal: no attempts yet, nothing pressed or held in.
  void NewGoal();
  /// @brief One frame's work at `goal` (not GoalKind::None).
  Result Do(const Sight& s, const Goal& goal);
  /// @brief Puts `carried` down where the player stands (the mission does not want it).
  void PutDown(const engine::SceneObject& carried);

  /// @brief A press is out and its effect not seen yet.
  [[nodiscard]] bool PressPending() const { return pressedAt_ >= 0.0; }
  /// @brief In the middle of a press or of holding something in the drop zone.
  [[nodiscard]] bool Busy() const { return insideSince_ >= 0.0 || pressedAt_ >= 0.0; }

 private:
  static constexpr float kDeliverApproach = 2.5f;  // from here on, the carried object is aimed in
  static constexpr float kCloseWork = 1.2f;        // from here on, the hands are aimed at a button
  static constexpr int kPressAttempts = 6;

  Result Fetch(const Sight& s, const Goal& goal);
  Result Deliver(const Sight& s, const Goal& goal);
  Result PressChain(const Sight& s, const Goal& goal);
  Result PressSwitch(const Sight& s, const Goal& goal);
  Result WalkIn(const Sight& s, const Goal& goal);

  RunContext& ctx_;
  Mover& mover_;
  double droppedAt_ = -1.0;
  int attempts_ = 0;
  double pressedAt_ = -1.0;
  int chainStepBefore_ = -1;
  double insideSince_ = -1.0;
};

}  // namespace app::autopilot
