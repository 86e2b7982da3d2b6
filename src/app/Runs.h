#pragma once
// The runs of the executable that need no window: headless play (with or without the
// autopilot) and the scene check; and the game's engine every run is built on.

#include <memory>

#include "app/RunOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace app {

/// @brief The game's engine for a run: game types registered, device overrides applied, and
/// `sink` on its log from the start, so it sees the start-up warnings (prefs, settings). Null
/// when the settings file named on the command line could not be read (the sink got why).
[[nodiscard]] std::unique_ptr<engine::Engine> MakeGameEngine(const RunOptions& options,
                                                             std::shared_ptr<engine::LogSink> sink);
/// @brief Fixed 60 frames per second of game time, as fast as the machine allows; the
/// autopilot plays when asked. Exit code.
int RunHeadless(const RunOptions& options);
/// @brief Loads and validates every scene of the build list; one line per problem. Exit code.
int CheckScenes(const RunOptions& options);

}  // namespace app
