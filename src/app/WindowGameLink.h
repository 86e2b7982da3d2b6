#pragma once
// The game as the window sees it: the player controller says whether the player is in
// control and what the thing in view offers, the running level's mission manager pauses and
// resumes. Handed to the window by the windowed run.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/window/GameLink.h"

class MissionManager;

namespace app {

class WindowGameLink final : public engine::GameLink {
 public:
  explicit WindowGameLink(engine::Engine& engine) : engine_(engine) {}

  /// @brief An active, enabled player controller.
  [[nodiscard]] bool PlayerInControl() const override;
  /// @brief The interactable's prompt in view, else the pick-up's; empty when the controller
  /// shows its prompt in its own label.
  [[nodiscard]] std::string Prompt() const override;
  /// @brief MissionManager.Pause on the running level's manager.
  bool Pause() override;
  /// @brief MissionManager.Resume on the running level's manager.
  bool Resume() override;
  /// @brief The running level's pause panel is shown.
  [[nodiscard]] bool Paused() const override;

 private:
  /// The first enabled mission manager of an active object, or nullptr (menus, start-up).
  [[nodiscard]] MissionManager* RunningLevel() const;

  engine::Engine& engine_;
};

}  // namespace app
