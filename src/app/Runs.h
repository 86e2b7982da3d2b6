#pragma once
// The runs of the executable: headless play and the scene check.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/RunOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace app {

/// @brief Only the game's warnings and errors, to stderr: runs whose own lines are the report
/// (the autopilot's events, the scene check's problems) keep those readable.
class ProblemSink final : public engine::LogSink {
 public:
  void Write(engine::LogLevel level, std::string_view message) override;
};

/// @brief The game's engine for a run: game types registered, device overrides applied, and
/// `sink` on its log from the start, so it sees the start-up warnings (prefs, settings).
[[nodiscard]] std::unique_ptr<engine::Engine> MakeGameEngine(const RunOptions& options,
                                                             std::shared_ptr<engine::LogSink> sink);
/// @brief Fixed 60 frames per second of game time, as fast as the machine allows. Exit code.
int RunHeadless(const RunOptions& options);
/// @brief The build list is there and `startScene` (empty: build index 0) is in it; otherwise
/// prints what is wrong and gives the run's exit code.
[[nodiscard]] std::optional<int> CheckStartScene(engine::Engine& e, const std::string& startScene);
/// @brief The run's data folder is a folder that can be written (made when missing);
/// otherwise prints what is wrong and gives the run's exit code.
[[nodiscard]] std::optional<int> PrepareDataDir(const RunOptions& options);
/// @brief True if the settings file reads; otherwise prints why (file, what) to stderr.
[[nodiscard]] bool SettingsFileLoads(const std::filesystem::path& file);
/// @brief Loads and validates every scene of the build list; one line per problem. Exit code.
int CheckScenes(const RunOptions& options);

}  // namespace app
