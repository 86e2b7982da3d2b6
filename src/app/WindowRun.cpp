// Windowed run: opens the game window, steps the engine on real time, draws each frame and
// takes the screenshots asked for on the command line. Built into the window module with
// platform/window (SDL and GL), which the executable loads only for a windowed run.
#include "app/WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string_view>
#include <thread>
#include <utility>

#include "app/GameRun.h"
#include "app/RunLoop.h"
#include "app/WindowedRun.h"
#include "platform/engine/Clock.h"
#include "app/WindowGameLink.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/services/AdScreen.h"

namespace app {

namespace {
// Without working v-sync (a virtual display) frames would spin as fast as the GPU allows.
constexpr double kMinFrameSeconds = 1.0 / 144.0;
// Taken as the executable starts, before main: how soon the first frame is on screen counts
// from here.
const auto kProcessStart = std::chrono::steady_clock::now();

// For looking at the ad screen in a window (screenshots): HOLLOWVIGIL_TEST_AD=banners puts a
// banner and a medium rectangle up; interstitial, rewarded or app-open asks for that ad too.
void ShowTestAds(engine::Engine& engine, std::string_view what) {
  using services::FullScreenAdFormat;
  const std::pair<std::string_view, FullScreenAdFormat> formats[] = {{"interstitial", FullScreenAdFormat::Interstitial},
                                                                     {"rewarded", FullScreenAdFormat::Rewarded},
                                                                     {"app-open", FullScreenAdFormat::AppOpen}};
  const auto* format = std::find_if(std::begin(formats), std::end(formats), [&](const auto& f) { return f.first == what; });
  if (what != "banners" && format == std::end(formats)) {
    std::fprintf(stderr, "hollowvigil: HOLLOWVIGIL_TEST_AD: '%.*s' is not banners, interstitial, rewarded or app-open\n",
                 static_cast<int>(what.size()), what.data());
    return;
  }
  services::AdScreen& screen = services::AdScreenOf(engine);
  screen.ShowBanner("test banner", services::BannerSpot::BottomCenter, services::BannerSize::Banner());
  screen.ShowBanner("test medium rectangle", services::BannerSpot::CenterLeft, services::BannerSize::MediumRectangle());
  if (format != std::end(formats))
    screen.ShowFullScreen({.network = "test network", .format = format->second,
                           .rewarded = format->second == FullScreenAdFormat::Rewarded},
                          {});
}
}  // namespace

// The module's entry point: the window for `run`, played to its end; false with `error` when
// it cannot open (no display, no usable GL context), and the run is left as it was.
extern "C" bool hv_play_in_window(GameRun& run, const RunOptions& options, std::string& error, int& exitCode) {
  auto window = WindowRun::Open(run.engine(), options, error);
  if (!window) return false;
  exitCode = run.Play(*window);
  return true;
}

std::unique_ptr<WindowRun> WindowRun::Open(engine::Engine& engine, const RunOptions& options, std::string& error) {
  engine::WindowConfig config;
  config.fullscreen = options.fullscreen;
  // For trying the desktop GL path on a machine that has ES (tests, driver trouble).
  if (const char* gl = std::getenv("HOLLOWVIGIL_GL"); gl && std::string_view(gl) == "desktop") config.desktopGl = true;
  auto window = engine::GameWindow::Open(engine, config, error);
  if (!window) return nullptr;
  window->SetGame(std::make_shared<WindowGameLink>(engine));
  return std::unique_ptr<WindowRun>(new WindowRun(engine, options, std::move(window)));
}

WindowRun::WindowRun(engine::Engine& engine, const RunOptions& options, std::unique_ptr<engine::GameWindow> window)
    : engine_(engine),
      window_(std::move(window)),
      plan_(options.screenshots, options.screenshotAt),
      quitAfterScreenshots_(options.quitAfterScreenshots) {
  // Played by a person: dates and intervals follow the machine's clock.
  engine_.clock().UseSystemClock();
  if (const char* ad = std::getenv("HOLLOWVIGIL_TEST_AD")) ShowTestAds(engine_, ad);
}

void WindowRun::BeforeFrame() {
  if (!first_) {
    const auto spent = std::chrono::duration<double>(Clock::now() - frameStart_).count();
    if (spent < kMinFrameSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(kMinFrameSeconds - spent));
  }
  open_ = window_->PumpEvents();
  const auto now = Clock::now();
  // The engine clamps a long frame (a stall, a dragged window).
  delta_ = first_ ? kFrameStep : std::chrono::duration<float>(now - frameStart_).count();
  frameStart_ = now;
  first_ = false;
}

bool WindowRun::Done(std::uint64_t) {
  return !open_ || engine_.device().QuitRequested() || (quitAfterScreenshots_ && plan_.Done());
}

float WindowRun::FrameDelta() { return delta_; }

void WindowRun::AfterFrame() {
  window_->AfterStep();
  window_->Render();
  // Screenshots follow the run's own clock, which keeps going while the game is paused or
  // suspended under a full-screen ad. The picture is read now; encoding and writing it happen
  // off the frame.
  for (const auto& shot : plan_.Due(engine_.time().realTime()))
    writing_.push_back({shot.file, std::async(std::launch::async, [file = shot.file, image = window_->Capture()] {
                          std::string error;
                          return engine::WritePng(file, image, error) ? std::string() : error;
                        })});
  window_->Present();
  ReportWritten(false);
  if (!presented_) {
    presented_ = true;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kProcessStart).count();
    engine_.log().Info("window: first frame on screen " + std::to_string(ms) + " ms after start");
  }
}

void WindowRun::ReportWritten(bool wait) {
  std::erase_if(writing_, [&](Writing& w) {
    if (!wait && w.error.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const std::string error = w.error.get();
    if (error.empty()) {
      engine_.log().Info("window: screenshot " + w.file.string());
    } else {
      engine_.log().Error("window: " + error);
      exitCode_ = 1;
    }
    return true;
  });
}

int WindowRun::End(const RunStats&) {
  ReportWritten(true);
  for (const auto& shot : plan_.Shots())
    if (!shot.taken) {
      std::fprintf(stderr, "hollowvigil: screenshot %s was not taken (the run ended at %.2f s, before %.2f s)\n",
                   shot.file.c_str(), engine_.time().realTime(), shot.at);
      exitCode_ = 1;
    }
  return exitCode_;
}

}  // namespace app
