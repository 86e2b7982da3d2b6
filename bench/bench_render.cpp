// Rendering speed of the windowed run: the shipped Gameplay level (eleven rooms, lamps, the
// flashlight, fog and the HUD) stepped and drawn for a fixed number of frames in a 1280x720
// window from the player's start. Reports frames per second and the share of each frame
// spent in the engine's Step. Needs a display: run under
// `xvfb-run -a -s "-screen 0 1280x720x24"`. HV_BENCH_RENDER_SCENE=path/to/Scene.json draws
// that scene file instead.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "BuildConfig.h"
#include "app/WindowGameLink.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/window/GameWindow.h"
#include "game/GameTypes.h"

namespace {

constexpr int kFrames = 300;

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
  config.vsync = false;  // measure the work, not the display's refresh
  config.audio = false;
  auto window = engine::GameWindow::Open(e, config, error);
  if (!window) {
    state.SkipWithError(("no window (run under xvfb-run): " + error).c_str());
    return;
  }
  window->SetGame(std::make_shared<app::WindowGameLink>(e));  // the crosshair and prompt, as in play
  using Clock = std::chrono::steady_clock;
  double stepSeconds = 0.0, frameSeconds = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    window->PumpEvents();
    e.Step(1.f / 60.f);
    const auto stepped = Clock::now();
    window->AfterStep();
    window->Render();
    window->Present();
    const auto end = Clock::now();
    stepSeconds += std::chrono::duration<double>(stepped - start).count();
    frameSeconds += std::chrono::duration<double>(end - start).count();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / frameSeconds);
  state.counters["step_share"] = benchmark::Counter(frameSeconds > 0.0 ? stepSeconds / frameSeconds : 0.0);
}
BENCHMARK(BM_RenderFrames)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
