#pragma once
// One run of the executable before and around its frames: a data folder that can be written
// (or a fresh private one), the game's engine with the run's log sink from its first line,
// the settings file it was given, the simulated outside services on that engine (with the
// --remote-config address and the --service-log sink), and the start scene checked and asked
// for. The frames themselves go through RunFrames with a driver.

#include <filesystem>
#include <memory>

#include "app/RunDriver.h"
#include "app/RunOptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceLog.h"

namespace app {

class GameRun {
 public:
  enum class Data {
    AsGiven,           // --data-dir, else the player's own folder
    FreshUnlessGiven,  // --data-dir, else a fresh private folder removed after the run
  };

  /// @brief The run, ready for its first frame; null when it cannot start, with what is wrong
  /// printed and `exitCode` set (1: data folder, settings or build list; 2: --start-scene,
  /// --service-log).
  [[nodiscard]] static std::unique_ptr<GameRun> Open(const RunOptions& options, std::shared_ptr<engine::LogSink> sink,
                                                     Data data, int& exitCode);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  [[nodiscard]] engine::Engine& engine() { return *engine_; }
  /// @brief From now on the engine's log goes to `sink` instead of the one the run opened with.
  void SetLogSink(std::shared_ptr<engine::LogSink> sink);
  /// @brief Before the first frame: without --data-dir the run moves to a fresh private
  /// folder. False, said on stderr, when none can be made.
  [[nodiscard]] bool UseFreshDataUnlessGiven();
  /// @brief The frames, as `driver` says (RunFrames). Exit code.
  int Play(RunDriver& driver);

 private:
  explicit GameRun(const RunOptions& options) : options_(options) {}
  [[nodiscard]] bool MakeFreshDataDir();
  /// @brief The simulated services for the engine's data folder, replacing any installed.
  void InstallServices();

  RunOptions options_;
  std::shared_ptr<engine::LogSink> sink_;
  std::shared_ptr<services::ServiceLogSink> serviceLog_;  // --service-log
  std::filesystem::path fresh_;  // removed when the run ends
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
