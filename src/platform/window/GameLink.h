#pragma once
// What the window knows of the game and asks of it. The app implements it for the game and
// hands it to the window (GameWindow::SetGame), so the window includes no game header and
// looks nothing up by name. Called on the main loop, between the engine's frames.

#include <string>

namespace engine {

class GameLink {
 public:
  virtual ~GameLink() = default;

  /// @brief True while the player walks the scene: the mouse looks around and the keys move.
  /// Menus and start-up screens have no player in control.
  [[nodiscard]] virtual bool PlayerInControl() const = 0;
  /// @brief What the player could do with the thing in view, for the window to show under the
  /// crosshair; empty when there is nothing, or when the scene shows it in its own label.
  [[nodiscard]] virtual std::string Prompt() const = 0;
  /// @brief Pauses play (the Esc key); false when nothing in the scene can pause.
  virtual bool Pause() = 0;
  /// @brief Resumes paused play; false when nothing in the scene can resume.
  virtual bool Resume() = 0;
  /// @brief True while play is paused by the player (its pause screen is up): Esc then resumes.
  [[nodiscard]] virtual bool Paused() const = 0;
};

}  // namespace engine
