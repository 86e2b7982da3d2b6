#pragma once
// The windowed run: the game in an SDL2 window with OpenGL ES 3, sound, keyboard, mouse and
// on-screen controls; screenshots on request. Without a display it says so and runs headless.

#include "app/RunOptions.h"

namespace app {

/// @brief Real-time frames until the window closes or the game quits. Exit code.
int RunWindowed(const RunOptions& options);

}  // namespace app
