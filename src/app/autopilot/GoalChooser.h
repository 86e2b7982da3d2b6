#pragma once
// The level's goal choice: what the player goes for next. The running mission's items (the
// nearest by the walk, swayed by the run's own taste; those beside the monster last) and the
// switches the mission points at; once the missions are done, or nothing of theirs is left
// to get, the three-button chain, the escape switch, an ordinary switch, a walk-in. A goal
// given up is left alone for a while.

#include <string>
#include <utility>
#include <vector>

#include "app/autopilot/Goal.h"
#include "app/autopilot/RunContext.h"
#include "app/autopilot/Sight.h"

namespace app::autopilot {

class GoalChooser {
 public:
  explicit GoalChooser(RunContext& ctx) : ctx_(ctx) {}

  /// @brief Chooses this frame's goal; true when it is another than last frame's.
  /// `pressPending`: a press is out and its effect not seen yet, so the goal stays.
  bool Update(const Sight& s, bool pressPending);
  [[nodiscard]] const Goal& Current() const { return goal_; }

  /// @brief Done with the goal (not given up).
  void Clear() { goal_ = {}; }
  /// @brief Gives the goal up for a while, saying why.
  void GiveUp(const std::string& why);
  /// @brief An ordinary switch pressed: it is not chosen again in this visit.
  void NotePressed(engine::SceneObject& ordinarySwitch) { pressedSwitches_.emplace_back(&ordinarySwitch); }

  /// @brief What the player carries that the running mission does not want; nullptr when
  /// it carries nothing or something wanted.
  [[nodiscard]] static engine::SceneObject* Unwanted(const Sight& s);

 private:
  static constexpr float kJitterMetres = 4.f;  // how much a run's own taste sways its choices
  static constexpr double kBanSeconds = 30.0;  // a goal given up is left alone this long

  struct Ban {
    engine::Ref<engine::SceneObject> object;
    double until = 0.0;
  };

  [[nodiscard]] Goal Choose(const Sight& s, bool pressPending);
  [[nodiscard]] Goal ChooseItem(const Sight& s, bool pressPending);
  [[nodiscard]] Goal ChooseAfterMissions(const Sight& s, const std::string& why);
  [[nodiscard]] bool Banned(const engine::SceneObject* o) const;
  [[nodiscard]] bool Pressed(const engine::SceneObject* o) const;  // an ordinary switch, in this visit
  [[nodiscard]] static bool PointShown(const Mission& mission, const engine::SceneObject& target);
  [[nodiscard]] float Jitter(engine::SceneObject* o);

  RunContext& ctx_;
  Goal goal_;
  std::vector<Ban> bans_;
  std::vector<std::pair<engine::Ref<engine::SceneObject>, float>> jitter_;
  std::vector<engine::Ref<engine::SceneObject>> pressedSwitches_;
};

}  // namespace app::autopilot
