#pragma once
// The level's own panels, worked as a player works them: Retry on the fail panel after a
// death; Resume when someone else paused the game; and, when the run decides to start the
// level again, the pause button, then the pause panel's Restart.

#include <string>

#include "app/autopilot/Clicker.h"
#include "app/autopilot/RunContext.h"
#include "app/autopilot/Sight.h"

namespace app::autopilot {

class LevelPanels {
 public:
  explicit LevelPanels(RunContext& ctx) : ctx_(ctx) {}

  /// @brief The player died now; from here on only AfterDeath drives this visit.
  void Died();
  [[nodiscard]] bool Dead() const { return dead_; }
  /// @brief Waits a moment, then presses Retry on the fail panel (once). Returns the activity.
  std::string AfterDeath(const Sight& s);

  /// @brief Resumes a game paused by someone else; false when it is not paused.
  bool ResumeIfPaused(const Sight& s);

  /// @brief Starts the level again from the pause menu, saying why; counts as a restart.
  void StartRestart(const std::string& why);
  [[nodiscard]] bool Restarting() const { return restarting_; }
  /// @brief One frame of the restart: pause, then Restart (once). Returns the activity.
  std::string Restart(const Sight& s);

 private:
  RunContext& ctx_;
  bool dead_ = false;
  double diedAt_ = 0.0;
  bool retried_ = false;
  Clicker resume_;
  bool restarting_ = false;
  bool restartPaused_ = false;
  bool restartClicked_ = false;
  double restartAt_ = 0.0;
};

}  // namespace app::autopilot
