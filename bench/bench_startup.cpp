// The autopilot's speed as a player would time it: whole runs of the real executable
// (`--headless --autopilot`, from "Gameplay" and from "Boot"), process start-up included,
// as game seconds reached per wall second beside the target of 1000 times real time; with
// the navigation mesh kept from an earlier run and without (a first run, on the mesh baked with
// the game). The in-process split still times a build of the mesh, for scenes without one.
// Then where start-up goes, in process: the engine and its settings, the level's scene load,
// its navigation mesh built or loaded from the cache, and the first frame; and the bare
// process start (libraries loaded, command line parsed) of `--version`.
#include <fmt/format.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "BuildConfig.h"
#include "game/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/SceneManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr int kStartupRounds = 9;
constexpr double kTarget = 1000.0;
constexpr float kFrame = 1.f / 60.f;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "hv-bench-startup-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  fs::path path;
};

struct ExeRun {
  double wallSeconds = 0;
  double gameSeconds = 0;
  bool ok = false;
};

// One run of the executable; the game time comes from the autopilot's verdict.
ExeRun RunExe(const std::string& env, const std::string& args) {
  const std::string command = env + " '" + HV_HOLLOWVIGIL_EXE + "' " + args + " 2>/dev/null";
  ExeRun r;
  const auto start = Clock::now();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe)) out += buf;
  const int status = ::pclose(pipe);
  r.wallSeconds = MsSince(start) / 1000.0;
  std::smatch m;
  static const std::regex kVerdict(R"(autopilot: escaped.* ([0-9.]+) s of game time)");
  if (std::regex_search(out, m, kVerdict)) r.gameSeconds = std::stod(m[1]);
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.gameSeconds > 0;
  return r;
}

// The real-time factor of kRuns whole runs: the median wall time against the game time.
void WholeRuns(const char* scene, bool keptMesh) {
  Folder cache;
  std::string env = "XDG_CACHE_HOME='" + cache.path.string() + "' XDG_DATA_HOME='" + cache.path.string() + "/data'";
  std::string args = fmt::format("--headless --autopilot --start-scene {} --assets '{}'", scene, HV_DEFAULT_ASSETS_DIR);
  if (keptMesh) (void)RunExe(env, args);  // the first run keeps the mesh for the timed ones
  std::vector<double> walls;
  double game = 0;
  for (int i = 0; i < kRuns; ++i) {
    // A first run: a fresh cache folder each time, so the mesh is built.
    Folder fresh;
    const ExeRun r = RunExe(keptMesh ? env : "XDG_CACHE_HOME='" + fresh.path.string() + "'", args);
    if (!r.ok) {
      std::printf("  %-9s %-18s the run failed\n", scene, keptMesh ? "mesh kept" : "first run");
      return;
    }
    walls.push_back(r.wallSeconds);
    game = r.gameSeconds;
  }
  const double wall = Median(walls);
  const double factor = game / wall;
  std::printf("  from %-9s %-10s %5.1f s of game time in %6.1f ms: %6.0fx real time (target %.0fx: %s)\n", scene,
              keptMesh ? "mesh kept" : "first run", game, wall * 1000.0, factor, kTarget,
              factor >= kTarget ? "met" : "missed");
}

engine::EngineConfig GameConfig(const fs::path& cacheDir) {
  engine::EngineConfig cfg;
  cfg.assetsDir = HV_DEFAULT_ASSETS_DIR;
  cfg.cacheDir = cacheDir;
  cfg.modules.push_back(RegisterGameTypes);
  return cfg;
}

struct Split {
  std::vector<double> engineMs, firstStepMs, buildMs, cachedMs, frameMs, processMs;
};

// One round: a new engine, "Gameplay" asked for and its first frame (which loads the scene
// and its mesh), then the mesh made again both ways and one more frame.
void StartupRound(Split& s, const fs::path& warmCache) {
  auto start = Clock::now();
  auto e = std::make_unique<engine::Engine>(GameConfig({}));
  s.engineMs.push_back(MsSince(start));
  e->scenes().LoadScene("Gameplay");
  start = Clock::now();
  e->Step(kFrame);
  s.firstStepMs.push_back(MsSince(start));
  start = Clock::now();
  e->navigation().RebuildFromScene();
  s.buildMs.push_back(MsSince(start));
  start = Clock::now();
  e->Step(kFrame);
  s.frameMs.push_back(MsSince(start));

  auto cached = std::make_unique<engine::Engine>(GameConfig(warmCache));
  cached->scenes().LoadScene("Gameplay");
  cached->Step(kFrame);  // keeps the mesh on the first round
  start = Clock::now();
  cached->navigation().RebuildFromScene();
  s.cachedMs.push_back(MsSince(start));

  start = Clock::now();
  (void)RunExe("", "--version >/dev/null");
  s.processMs.push_back(MsSince(start));
}

}  // namespace

int main() {
  std::printf("autopilot runs of %s, median of %d, start-up included\n", HV_HOLLOWVIGIL_EXE, kRuns);
  for (const char* scene : {"Gameplay", "Boot"})
    for (bool kept : {true, false}) WholeRuns(scene, kept);

  Folder warm;
  Split s;
  for (int i = 0; i < kStartupRounds; ++i) StartupRound(s, warm.path);
  const double firstStep = Median(s.firstStepMs), build = Median(s.buildMs), frame = Median(s.frameMs);
  std::printf("\nstart-up of \"Gameplay\" in process, medians of %d rounds (ms)\n", kStartupRounds);
  std::printf("  process start (libraries, command line; --version) %7.2f\n", Median(s.processMs));
  std::printf("  engine, settings and build list                    %7.2f\n", Median(s.engineMs));
  std::printf("  scene load (first frame less mesh and a frame)     %7.2f\n", std::max(0.0, firstStep - build - frame));
  std::printf("  navigation mesh built                              %7.2f\n", build);
  std::printf("  navigation mesh loaded from the cache              %7.2f\n", Median(s.cachedMs));
  std::printf("  a frame of the level                               %7.2f\n", frame);
  return 0;
}
