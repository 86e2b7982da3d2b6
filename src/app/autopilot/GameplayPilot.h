#pragma once
// The level's pilot: each frame it ends an ad break first (its panel lies over everything),
// else looks, notices what happened, and then, in this order of need, works the panels after
// a death or during a restart, resumes a paused game, or plays:
// chooses a goal, works at it, keeps away from the monster, gets unstuck. It starts the level
// again when the run gets nowhere. The parts it drives each keep to one concern.

#include <string>

#include "app/autopilot/AdBreakPanels.h"
#include "app/autopilot/Flight.h"
#include "app/autopilot/GoalChooser.h"
#include "app/autopilot/GoalWork.h"
#include "app/autopilot/LevelPanels.h"
#include "app/autopilot/LevelWatch.h"
#include "app/autopilot/Mover.h"
#include "app/autopilot/ScenePilot.h"
#include "app/autopilot/StuckWatch.h"

namespace app::autopilot {

class GameplayPilot final : public ScenePilot {
 public:
  explicit GameplayPilot(RunContext& ctx);
  void Frame() override;
  [[nodiscard]] std::string Doing() const override;

 private:
  static constexpr double kNothingToDoSeconds = 20.0;
  static constexpr double kNoProgressSeconds = 60.0;  // without a pick-up, delivery or press
  static constexpr int kMaxRestarts = 5;              // per run; then it waits for the time limit

  void Play(const Sight& s);
  void Idle(const Sight& s);
  void GiveUpGoal(const std::string& why);

  AdBreakPanels breaks_;
  LevelWatch watch_;
  LevelPanels panels_;
  GoalChooser chooser_;
  Mover mover_;
  GoalWork work_;
  Flight flight_;
  StuckWatch stuck_;

  Activity activity_ = "looking around";
  double hesitateUntil_ = 0.0;
  double lastProgressAt_ = 0.0;
  double nothingSince_ = -1.0;
};

}  // namespace app::autopilot
