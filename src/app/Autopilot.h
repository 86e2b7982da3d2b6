#pragma once
// The autopilot: plays the game headless the way a player would, through the same input
// snapshot the window produces (move, look, run, interact, pick, touch) and through clicks on
// the UI's buttons, reading only what a player can see: the running mission's items, objects
// in the level, panels, prompts, the monster. One small pilot per scene name drives it (front
// end, menu, the level, the win scene); it prints one line per event a player would notice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace app {

struct AutopilotConfig {
  /// Seeds the autopilot's own choices (mode, which item first, hesitations); the game's
  /// random numbers are left alone.
  std::uint64_t seed = 1;
  /// Game time (unscaled seconds of frames) after which the run counts as stuck.
  double timeLimitSeconds = 20.0 * 60.0;
  std::string gameplayScene = "Gameplay";
  std::string winScene = "WinScene";
  std::string menuScene = "MainMenu";
  /// A run that came through the front end goes back to the menu after the win scene;
  /// otherwise the win scene ends the run.
  bool returnToMenu = false;
};

class Autopilot final : public engine::InputSource {
 public:
  /// Receives each event line (without a newline).
  using Reporter = std::function<void(const std::string& line)>;

  Autopilot(engine::Engine& engine, AutopilotConfig config, Reporter report);
  ~Autopilot() override;
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  /// @brief Between two frames, like the window's event pump: looks at the scene, decides
  /// this frame's input and clicks UI buttons. Call once before each Engine::Step.
  void BeforeFrame();
  /// @brief The input decided by the last BeforeFrame; presses last for one poll.
  engine::InputState Poll() override;

  /// @brief The run is over: escaped (and back at the menu when asked), stuck or failed.
  [[nodiscard]] bool Done() const;
  [[nodiscard]] bool Succeeded() const;
  /// @brief One line on how the run ended (where it got stuck, when it did not escape).
  [[nodiscard]] const std::string& Verdict() const;
  [[nodiscard]] int Deaths() const;
  [[nodiscard]] int Retries() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app
