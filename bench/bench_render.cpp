// Rendering speed of the windowed run and how soon the game shows its first frame.
//
//   bench_render                   the goals: each window size with all the rasteriser's
//                                  threads and with two (LP_NUM_THREADS=2, a stand-in for a
//                                  weak phone GPU), each case in a process of its own, in
//                                  alternate rounds; then the game's start to its first frame
//                                  on screen, from outside. Every figure beside its target.
//   bench_render --size 1920x1080  one window size in this process (Google Benchmark's table
//                                  and one "bench_render: ... fps" line)
//
// A case draws the shipped Gameplay level (eleven rooms, lamps, the flashlight, fog and the
// HUD) while the player walks from the start, turning slowly: 30 frames to settle (shaders
// are compiled on first use), then 300 timed frames of step, drawing and present. Needs a display large enough for the
// largest size: run under `xvfb-run -a -s "-screen 0 1920x1080x24"`.
// HV_BENCH_RENDER_SCENE=path/to/Scene.json draws that scene file instead;
// HV_BENCH_RENDER_SHOT=file.png writes the last frame drawn, to see what was timed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConfig.h"
#include "WindowSize.h"
#include "app/WindowGameLink.h"
#include "game/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneLoader.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSettleFrames = 30;
constexpr int kFrames = 300;
constexpr int kRounds = 3;
constexpr int kStartRuns = 5;
constexpr const char* kFpsLine = "bench_render: ";
constexpr const char* kFirstFrameLine = "window: first frame on screen";

using Size = bench::WindowSize;

// Forward, turning right a little each frame (a full turn in the timed frames): the view sweeps over
// rooms and doorways as in play, and the same way every run.
class Walker final : public engine::InputSource {
 public:
  engine::InputState Poll() override { return {.move = {0.f, 1.f}, .look = {1.2f, 0.f}}; }
};

struct Case {
  Size size;
  bool twoThreads = false;
  double target = 0.0;  // frames per second; 0: for comparison only
};

constexpr Case kCases[] = {
    {{1280, 720}, false, 0.0},
    {{1280, 720}, true, 60.0},
    {{1920, 1080}, false, 0.0},
    {{1920, 1080}, true, 30.0},
};
constexpr double kFirstFrameTargetMs = 300.0;

Size g_size;

double CpuSeconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

void BM_RenderFrames(benchmark::State& state) {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.modules.push_back(RegisterGameTypes);
  engine::Engine e(cfg);
  const char* file = std::getenv("HV_BENCH_RENDER_SCENE");
  const std::string scene =
      file && *file ? std::string(file) : std::string(HV_DEFAULT_ASSETS_DIR) + "/scenes/Gameplay.json";
  engine::StagedScene staged;
  std::string error;
  if (!engine::StageSceneFile(e, scene, staged, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  e.AttachStaged(std::move(staged));
  engine::WindowConfig config;
  config.width = g_size.width;
  config.height = g_size.height;
  config.vsync = false;  // measure the work, not the display's refresh
  config.audio = false;
  auto window = engine::GameWindow::Open(e, config, error);
  if (!window) {
    state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
    return;
  }
  window->SetGame(std::make_shared<app::WindowGameLink>(e));  // the crosshair and prompt, as in play
  e.SetInputSource(std::make_shared<Walker>());                 // in place of the window's devices
  auto frame = [&] {
    window->PumpEvents();
    e.Step(1.f / 60.f);
    window->AfterStep();
    window->Render();
    window->Present();
  };
  for (int i = 0; i < kSettleFrames; ++i) frame();
  double frameSeconds = 0.0;
  const double cpuStart = CpuSeconds();
  for (auto _ : state) {
    const auto start = Clock::now();
    frame();
    frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  if (const char* shot = std::getenv("HV_BENCH_RENDER_SHOT"); shot && *shot) {
    window->Render();
    if (!engine::WritePng(shot, window->Capture(), error)) std::fprintf(stderr, "bench_render: %s\n", error.c_str());
  }
  const double fps = frameSeconds > 0.0 ? static_cast<double>(state.iterations()) / frameSeconds : 0.0;
  // The processor time of every thread (the rasteriser's too) per frame: steadier than the
  // frame rate on a busy machine, for comparing changes.
  const double cpuMs = state.iterations() ? (CpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
  state.counters["fps"] = benchmark::Counter(fps);
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs);
  std::printf("%s%dx%d %.1f fps (%.1f ms of processor time a frame)\n", kFpsLine, g_size.width, g_size.height, fps,
              cpuMs);
}

std::string SelfPath() {
  std::array<char, 4096> buf{};
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<std::size_t>(n)) : std::string("bench_render");
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Runs `command` (stderr dropped) and returns, for the first output line that starts with
// `prefix`, the line and the milliseconds from the start to when it arrived.
struct Seen {
  std::string line;
  double ms = 0.0;
};
std::optional<Seen> RunUntilLine(const std::string& command, std::string_view prefix) {
  const auto start = Clock::now();
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::optional<Seen> seen;
  std::array<char, 1024> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) {
    const std::string_view line(buf.data());
    if (!seen && line.starts_with(prefix))
      seen = Seen{std::string(line.substr(0, line.find('\n'))),
                  std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
  }
  pclose(pipe);
  return seen;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string Verdict(double value, double target, bool atLeast) {
  if (target <= 0.0) return "";
  return (atLeast ? value >= target : value < target) ? "met" : "MISSED";
}

// The game from its start to its first frame on screen, seen from outside: the time until
// the line it prints right after presenting that frame.
std::vector<double> FirstFrameTimes(int runs, const std::string& env) {
  std::vector<double> ms;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hv-bench-render-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string command = env + " " + Quoted(HV_HOLLOWVIGIL_EXE) + " --start-scene Gameplay --data-dir " +
                              Quoted(dir.string()) + " --screenshot " + Quoted((dir / "first.png").string()) +
                              " --at 0 --quit-after";
  for (int i = 0; i < runs; ++i)
    if (auto seen = RunUntilLine(command, kFirstFrameLine)) ms.push_back(seen->ms);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return ms;
}

int Goals() {
  const std::string self = Quoted(SelfPath());
  std::vector<std::vector<double>> fps(std::size(kCases));
  for (int round = 1; round <= kRounds; ++round)
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
      const Case& c = kCases[i];
      const std::string env = c.twoThreads ? "LP_NUM_THREADS=2" : "env -u LP_NUM_THREADS";
      const std::string size = std::to_string(c.size.width) + "x" + std::to_string(c.size.height);
      const auto seen = RunUntilLine(env + " " + self + " --size " + size, kFpsLine);
      double value = 0.0;
      if (seen && std::sscanf(seen->line.c_str(), "bench_render: %*s %lf fps", &value) != 1) value = 0.0;
      std::printf("round %d: %s%s: %s\n", round, size.c_str(), c.twoThreads ? ", two threads" : "",
                  seen ? seen->line.c_str() : "no figure (no display? run under xvfb-run)");
      std::fflush(stdout);
      if (seen) fps[i].push_back(value);
    }
  const std::vector<double> warm = FirstFrameTimes(kStartRuns, "");
  const std::vector<double> cold = FirstFrameTimes(kStartRuns, "MESA_SHADER_CACHE_DISABLE=true");

  std::printf("\n%-52s %12s %12s\n", "goal (medians)", "measured", "target");
  bool allMet = true;
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    const double v = Median(fps[i]);
    const std::string name = fmt::format("{}x{}, {}", c.size.width, c.size.height,
                                         c.twoThreads ? "LP_NUM_THREADS=2" : "all the rasteriser's threads");
    const std::string target = c.target > 0.0 ? fmt::format(">= {:.0f} fps", c.target) : "";
    const std::string verdict = fps[i].empty() ? "MISSED" : Verdict(v, c.target, true);
    if (verdict == "MISSED") allMet = false;
    std::printf("%-52s %8.1f fps %12s %s\n", name.c_str(), v, target.c_str(), verdict.c_str());
  }
  const double warmMs = Median(warm);
  const std::string warmVerdict = warm.empty() ? "MISSED" : Verdict(warmMs, kFirstFrameTargetMs, false);
  if (warmVerdict == "MISSED") allMet = false;
  std::printf("%-52s %9.0f ms %12s %s\n", "start to the first frame on screen", warmMs,
              fmt::format("< {:.0f} ms", kFirstFrameTargetMs).c_str(), warmVerdict.c_str());
  std::printf("%-52s %9.0f ms\n", "  the same with no shader cache (a first start)", Median(cold));
  return allMet ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  bool one = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      if (!bench::ParseWindowSize(argv[++i], g_size)) {
        std::fprintf(stderr, "bench_render: --size takes WIDTHxHEIGHT (%d..%d each), found '%s'\n",
                     bench::kMinWindowSide, bench::kMaxWindowSide, argv[i]);
        return 2;
      }
      one = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!one) return Goals();
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 2;
  benchmark::RegisterBenchmark(fmt::format("BM_RenderFrames/{}x{}", g_size.width, g_size.height).c_str(),
                               BM_RenderFrames)
      ->Iterations(kFrames)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
