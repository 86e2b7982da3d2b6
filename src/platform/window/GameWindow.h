#pragma once
// The windowed game's backend: an SDL2 window with an OpenGL ES 3.0 context (desktop 3.3
// core where ES is missing), keyboard/mouse/touch input handed to the engine as its
// InputSource, the UI's pointer, sound out, focus and screen sleep. It knows the game only
// through the GameLink the app hands it (SetGame). The run loop drives it once per frame:
//
//   PumpEvents()   input and window events (before the engine's Step)
//   AfterStep()    audio, screen sleep, input mode for the frame just stepped
//   Render()       3D view, the scene's UI, the window's own overlays
//   Capture()      optional: the image just rendered
//   Present()      swap (v-sync when the driver offers it)

#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/Screenshot.h"

namespace engine {

class Engine;
class GameLink;

struct WindowConfig {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool audio = true;
  /// Skip OpenGL ES and take the desktop 3.3 core context (to try the fallback on purpose).
  bool desktopGl = false;
  std::string title = "Hollow Vigil";
};

class GameWindow {
 public:
  /// @brief Opens the window for `engine` and installs its input source; null with `error`
  /// when there is no display or no usable GL context.
  [[nodiscard]] static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowConfig& config, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// @brief What the window asks of the game: whether the player is in control, the prompt,
  /// pause, and resume on a second Esc. Without one every scene counts as a menu and Esc only
  /// frees the mouse.
  void SetGame(std::shared_ptr<GameLink> game);

  /// @brief Handles waiting events; false once the player closed the window.
  bool PumpEvents();
  void AfterStep();
  void Render();
  [[nodiscard]] Image8 Capture() const;
  void Present();

  /// @brief "OpenGL ES 3.0 context: OpenGL ES 3.2 Mesa ...": the kind asked for, what it reports.
  [[nodiscard]] const std::string& GlVersion() const;
  [[nodiscard]] bool AudioOpen() const;

 private:
  struct Impl;
  explicit GameWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
