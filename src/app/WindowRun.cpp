// Windowed run: opens the game window (falling back to the headless run without a
// display), steps the engine on real time, draws each frame and takes the screenshots
// asked for on the command line. Depends on platform/window for everything SDL and GL.
#include "app/WindowRun.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "app/Runs.h"
#include "app/WindowGameLink.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/window/GameWindow.h"
#include "platform/window/Screenshot.h"

namespace app {

namespace {
// Without working v-sync (a virtual display) frames would spin as fast as the GPU allows.
constexpr double kMinFrameSeconds = 1.0 / 144.0;
constexpr float kFirstFrame = 1.f / 60.f;
}  // namespace

int RunWindowed(const RunOptions& options) {
  auto e = MakeGameEngine(options, true);
  if (auto code = CheckStartScene(*e, options.startScene)) return *code;
  auto& scenes = e->scenes();

  engine::WindowConfig config;
  config.fullscreen = options.fullscreen;
  // For trying the desktop GL path on a machine that has ES (tests, driver trouble).
  if (const char* gl = std::getenv("HOLLOWVIGIL_GL"); gl && std::string_view(gl) == "desktop") config.desktopGl = true;
  std::string error;
  auto window = engine::GameWindow::Open(*e, config, error);
  if (!window) {
    std::fprintf(stderr, "hollowvigil: cannot open the game window: %s; the autopilot plays headless instead\n",
                 error.c_str());
    e.reset();  // the headless run builds its own engine
    RunOptions headless = options;
    headless.headless = true;
    headless.autopilot = true;
    const int code = RunHeadless(headless);
    if (!options.screenshots.empty()) {
      std::fprintf(stderr, "hollowvigil: no screenshots written (they need the window)\n");
      return code ? code : 1;
    }
    return code;
  }
  window->SetGame(std::make_shared<WindowGameLink>(*e));

  if (!options.startScene.empty())
    scenes.LoadScene(options.startScene);
  else
    scenes.LoadScene(0);

  engine::ScreenshotPlan plan(options.screenshots, options.screenshotAt);
  int exitCode = 0;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool first = true;
  while (window->PumpEvents() && !e->device().QuitRequested()) {
    const auto now = Clock::now();
    const float delta = first ? kFirstFrame : std::chrono::duration<float>(now - last).count();
    last = now;
    e->Step(delta);  // the engine clamps a long frame (a stall, a dragged window)
    if (first && scenes.LoadCount() == 0) {
      std::fprintf(stderr, "hollowvigil: the first scene did not load\n");
      return 1;
    }
    first = false;
    window->AfterStep();
    window->Render();
    // Screenshots follow the run's own clock, which keeps going while the game is paused.
    for (const auto& shot : plan.Due(e->time().unscaledTime())) {
      std::string writeError;
      if (engine::WritePng(shot.file, window->Capture(), writeError)) {
        e->log().Info("window: screenshot " + shot.file.string());
      } else {
        e->log().Error("window: " + writeError);
        exitCode = 1;
      }
    }
    window->Present();
    if (options.quitAfterScreenshots && plan.Done()) break;
    const auto spent = std::chrono::duration<double>(Clock::now() - now).count();
    if (spent < kMinFrameSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(kMinFrameSeconds - spent));
  }
  for (const auto& shot : plan.Shots())
    if (!shot.taken) {
      std::fprintf(stderr, "hollowvigil: screenshot %s was not taken (the run ended at %.2f s, before %.2f s)\n",
                   shot.file.c_str(), e->time().unscaledTime(), shot.at);
      exitCode = 1;
    }
  e->prefs().Save();
  return exitCode;
}

}  // namespace app
