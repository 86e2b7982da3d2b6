// Headless run and scene check: build the engine for the game, step it, report.
#include "app/Runs.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <cstdlib>
#include <cerrno>
#include <system_error>

#include <unistd.h>

#include "app/Autopilot.h"
#include "app/RunLoop.h"
#include "app/SceneChecks.h"
#include "game/GameTypes.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"

namespace app {

namespace {

constexpr double kDefaultHeadlessSeconds = 10.0;
}  // namespace

void ProblemSink::Write(engine::LogLevel level, std::string_view message) {
  if (level == engine::LogLevel::Info) return;
  std::fprintf(stderr, "%s: %.*s\n", engine::LogLevelName(level), static_cast<int>(message.size()), message.data());
}

std::unique_ptr<engine::Engine> MakeGameEngine(const RunOptions& options, std::shared_ptr<engine::LogSink> sink) {
  engine::EngineConfig cfg;
  cfg.assetsDir = options.assetsDir;
  cfg.dataDir = options.dataDir;
  cfg.settingsFile = options.settingsFile;
  cfg.seed = options.seed;
  cfg.logSinks.push_back(std::move(sink));
  cfg.modules.push_back(RegisterGameTypes);
  auto e = std::make_unique<engine::Engine>(cfg);
  if (options.offline) e->device().OverrideReachability(engine::NetworkReachability::NotReachable);
  if (options.memoryMb) e->device().OverrideSystemMemoryMB(*options.memoryMb);
  return e;
}

std::optional<int> CheckStartScene(engine::Engine& e, const std::string& startScene) {
  const auto& scenes = e.scenes();
  if (scenes.BuildList().empty()) {
    std::fprintf(stderr, "hollowvigil: the build list is empty or missing (%s)\n",
                 (e.AssetsDir() / "scenes" / "build.json").c_str());
    return 1;
  }
  if (!startScene.empty() && scenes.BuildIndexOf(startScene) < 0) {
    std::fprintf(stderr, "hollowvigil: --start-scene: '%s' is not in the build list\n", startScene.c_str());
    return 2;
  }
  return std::nullopt;
}

std::optional<int> PrepareDataDir(const RunOptions& options) {
  namespace fs = std::filesystem;
  const fs::path& dir = options.dataDir;
  const std::string flag = options.dataDirGiven ? "--data-dir: " : "";
  const std::string folder = (options.dataDirGiven ? "" : "the data folder ") + dir.string();
  const std::string hint = options.dataDirGiven ? "" : " (choose another with --data-dir)";
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    std::fprintf(stderr, "hollowvigil: %s%s is not a folder%s\n", flag.c_str(), folder.c_str(), hint.c_str());
    return 1;
  }
  fs::create_directories(dir, ec);
  // Prefs are written by renaming a new file into place: what must work is making a file.
  std::string probe = (dir / ".hollowvigil-write-check-XXXXXX").string();
  const int fd = ec ? -1 : ::mkstemp(probe.data());
  if (fd < 0) {
    const std::string reason = ec ? ec.message() : std::error_code(errno, std::generic_category()).message();
    std::fprintf(stderr, "hollowvigil: %scannot write in %s: %s%s\n", flag.c_str(), folder.c_str(), reason.c_str(),
                 hint.c_str());
    return 1;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

bool SettingsFileLoads(const std::filesystem::path& file) {
  engine::Log log;
  auto sink = std::make_shared<engine::MemorySink>();
  log.AddSink(sink);
  engine::Settings settings(log);
  if (settings.Load(file)) return true;
  for (const auto& entry : sink->Entries()) std::fprintf(stderr, "hollowvigil: %s\n", entry.message.c_str());
  return false;
}

namespace {

/// Removes the directory it holds when the run ends, whichever way it ends.
struct FreshDataDir {
  std::filesystem::path path;
  ~FreshDataDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

int RunAutopilot(const RunOptions& options) {
  RunOptions o = options;
  // Without --data-dir the run plays as a first-time player and leaves the player's own
  // prefs alone: a fresh private directory, removed afterwards.
  FreshDataDir fresh;
  if (!o.dataDirGiven) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hollowvigil-autopilot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "hollowvigil: cannot make a fresh data directory in %s\n",
                   std::filesystem::temp_directory_path().c_str());
      return 1;
    }
    fresh.path = pattern;
    o.dataDir = fresh.path;
  } else if (auto code = PrepareDataDir(o)) {
    return *code;
  }
  auto e = MakeGameEngine(o, std::make_shared<ProblemSink>());
  if (auto code = CheckStartScene(*e, o.startScene)) return *code;
  auto& scenes = e->scenes();
  AutopilotConfig config;
  config.seed = o.seed;
  if (o.seconds) config.timeLimitSeconds = *o.seconds;
  if (o.frames) config.timeLimitSeconds = static_cast<double>(*o.frames) * kHeadlessStep;
  // Started in the level, the win scene ends the run; started in the front end, the run
  // goes back to the menu after it.
  config.returnToMenu = o.startScene != config.gameplayScene;
  auto pilot = std::make_shared<Autopilot>(*e, config, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  if (o.startScene.empty())
    scenes.LoadScene(0);
  else
    scenes.LoadScene(o.startScene);
  const int code = PlayWithAutopilot(*e, pilot);
  e->prefs().Save();
  std::printf("%s\n", fmt::format("autopilot: {} ({} death(s), {} retry(s), {:.1f} s of game time, seed {})",
                                  pilot->Verdict(), pilot->Deaths(), pilot->Retries(), e->time().unscaledTime(), o.seed)
                          .c_str());
  return code;
}

}  // namespace

int RunHeadless(const RunOptions& options) {
  if (options.autopilot) return RunAutopilot(options);
  if (auto code = PrepareDataDir(options)) return *code;
  auto e = MakeGameEngine(options, std::make_shared<engine::ConsoleSink>());
  if (auto code = CheckStartScene(*e, options.startScene)) return *code;
  auto& scenes = e->scenes();
  if (!options.startScene.empty()) {
    scenes.LoadScene(options.startScene);
  } else {
    scenes.LoadScene(0);
  }

  std::uint64_t frames = options.frames.value_or(0);
  if (!options.frames)
    frames = HeadlessFrames(options.seconds.value_or(kDefaultHeadlessSeconds));
  auto wallStart = std::chrono::steady_clock::now();
  std::uint64_t stepped = 0;
  for (; stepped < frames && !e->device().QuitRequested(); ++stepped) {
    e->Step(kHeadlessStep);
    if (stepped == 0 && e->scenes().LoadCount() == 0) {
      std::fprintf(stderr, "hollowvigil: the first scene did not load\n");
      return 1;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  e->prefs().Save();
  std::printf("%s\n", fmt::format("headless: frames={} game_seconds={:.2f} wall_seconds={:.3f} scene={}", stepped,
                                  e->time().time(), wall, e->scenes().ActiveSceneName())
                          .c_str());
  return 0;
}

int CheckScenes(const RunOptions& options) {
  RunOptions quiet = options;
  quiet.dataDir.clear();  // checking must not touch the player's prefs
  auto e = MakeGameEngine(quiet, std::make_shared<ProblemSink>());
  const auto& list = e->scenes().BuildList();
  if (list.empty()) {
    std::printf("%s: the build list is empty or missing\n", (e->AssetsDir() / "scenes" / "build.json").c_str());
    return 1;
  }
  int problems = 0;
  for (const auto& name : list) {
    auto file = e->AssetsDir() / "scenes" / (name + ".json");
    engine::StagedScene staged;
    std::string error;
    if (!engine::StageSceneFile(*e, file, staged, error)) {
      std::printf("%s\n", error.c_str());
      ++problems;
      continue;
    }
    engine::ValidationReport report;
    report.scene = name + ".json";
    engine::ValidateStaged(*e, staged, report);
    CheckReachability(*e, staged, report);
    for (const auto& p : report.Problems()) std::printf("%s\n", p.c_str());
    problems += static_cast<int>(report.Problems().size());
  }
  if (problems == 0) {
    std::printf("%zu scenes OK\n", list.size());
    return 0;
  }
  std::printf("%d problem(s)\n", problems);
  return 1;
}

}  // namespace app
