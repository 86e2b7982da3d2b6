// Headless runs and the scene check: the engine built for the game, the headless and
// autopilot drivers on a run, the validator over every scene of the build list.
#include "app/Runs.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/AdSceneChecks.h"
#include "app/AutopilotRun.h"
#include "app/GameRun.h"
#include "app/HeadlessRun.h"
#include "app/ProblemSink.h"
#include "app/WindowedRun.h"
#include "app/SceneChecks.h"
#include "game/GameTypes.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"

namespace app {

std::unique_ptr<engine::Engine> MakeGameEngine(const RunOptions& options, std::shared_ptr<engine::LogSink> sink) {
  engine::EngineConfig cfg;
  cfg.assetsDir = options.assetsDir;
  cfg.dataDir = options.dataDir;
  cfg.cacheDir = options.cacheDir;
  // The tiles baked when the game was built sit beside it, where its modules are.
  cfg.bakedDir = WindowModulePath().parent_path() / "navmesh";
  cfg.settingsFile = options.settingsFile;
  cfg.seed = options.seed;
  cfg.logSinks.push_back(std::move(sink));
  cfg.modules.push_back(RegisterGameTypes);
  auto e = std::make_unique<engine::Engine>(cfg);
  // A settings file asked for by name must be usable: running on without it would quietly
  // use other addresses and switches than the ones the player chose.
  if (!options.settingsFile.empty() && e->settings().File().empty()) return nullptr;
  if (options.network) e->device().OverrideReachability(*options.network);
  if (options.memoryMb) e->device().OverrideSystemMemoryMB(*options.memoryMb);
  return e;
}

int RunHeadless(const RunOptions& options) {
  int code = 0;
  if (options.autopilot) {
    // The autopilot's event lines are the report: only the game's problems join them. It
    // plays as a first-time player and leaves the player's own prefs alone.
    auto run = GameRun::Open(options, std::make_shared<ProblemSink>(), GameRun::Data::FreshUnlessGiven, code);
    if (!run) return code;
    AutopilotRun pilot(run->engine(), options);
    return run->Play(pilot);
  }
  auto run = GameRun::Open(options, std::make_shared<engine::ConsoleSink>(), GameRun::Data::AsGiven, code);
  if (!run) return code;
  HeadlessRun headless(run->engine(), options);
  return run->Play(headless);
}

int CheckScenes(const RunOptions& options) {
  RunOptions quiet = options;
  quiet.dataDir.clear();  // checking must not touch the player's prefs
  auto e = MakeGameEngine(quiet, std::make_shared<ProblemSink>());
  if (!e) return 1;
  const auto& list = e->scenes().BuildList();
  if (list.empty()) {
    const auto file = e->AssetsDir() / "scenes" / "build.json";
    // The engine logged why it could not use the list; this run has no console log, so say it here.
    std::vector<std::string> names;
    std::string error;
    if (std::filesystem::exists(file) && !engine::ReadBuildList(file, names, error))
      std::printf("%s\n", error.c_str());
    else
      std::printf("%s: the build list is empty or missing\n", file.c_str());
    return 1;
  }
  // Every scene first: the ad checks need facts from the whole build (the manager's banner
  // places come from the start-up scene, banners asked for anywhere stay up afterwards).
  int problems = 0;
  std::vector<std::pair<std::string, engine::StagedScene>> scenes;
  AdBuildFacts ads;
  for (const auto& name : list) {
    auto file = e->AssetsDir() / "scenes" / (name + ".json");
    engine::StagedScene staged;
    std::string error;
    if (!engine::StageSceneFile(*e, file, staged, error)) {
      std::printf("%s\n", error.c_str());
      ++problems;
      continue;
    }
    if (ads.spots.empty()) ads.spots = ManagerAdSpots(staged);
    ads.bannersShown = ads.bannersShown || CarriesBannerPlacement(staged);
    scenes.emplace_back(name, std::move(staged));
  }
  for (const auto& [name, staged] : scenes) {
    engine::ValidationReport report;
    report.scene = name + ".json";
    engine::ValidateStaged(*e, staged, report);
    CheckReachability(*e, staged, report);
    CheckAdScreens(*e, staged, ads, report);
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
