#pragma once
// The windowed run. The window, its renderer and sound (SDL2, OpenGL ES 3) live in a module
// beside the executable, loaded only when a window is wanted, so headless runs never load
// the window libraries. Without the module, its libraries or a display, the run says so and
// the same engine carries on headless under the autopilot.

#include <filesystem>
#include <string>

#include "app/GameRun.h"
#include "app/RunOptions.h"

namespace app {

/// @brief Real-time frames until the window closes or the game quits. Exit code.
int RunWindowed(const RunOptions& options);

/// @brief "hollowvigil-window.so" in the executable's own folder.
[[nodiscard]] std::filesystem::path WindowModulePath();

}  // namespace app

/// @brief The module's entry point: plays `run` in a window; false with `error` when the
/// window cannot open (the run is then untouched and may carry on headless).
extern "C" bool hv_play_in_window(app::GameRun& run, const app::RunOptions& options, std::string& error,
                                  int& exitCode);
