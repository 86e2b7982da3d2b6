// Headless driver: counts the frames asked for, stops early when the game quits, lets the
// viewer close ads, reports.
#include "app/HeadlessRun.h"

#include <fmt/format.h>

#include <cstdio>

#include "app/RunLoop.h"
#include "platform/engine/Device.h"

namespace app {

namespace {
constexpr double kDefaultSeconds = 10.0;
}  // namespace

HeadlessRun::HeadlessRun(engine::Engine& engine, const RunOptions& options)
    : engine_(engine),
      frames_(options.frames.value_or(HeadlessFrames(options.seconds.value_or(kDefaultSeconds)))),
      viewer_(engine, options.seed) {}

void HeadlessRun::BeforeFrame() { viewer_.BeforeFrame(); }

bool HeadlessRun::Done(std::uint64_t framesStepped) {
  return framesStepped >= frames_ || engine_.device().QuitRequested();
}

float HeadlessRun::FrameDelta() { return kFrameStep; }

int HeadlessRun::End(const RunStats& stats) {
  std::printf("%s\n", fmt::format("headless: frames={} game_seconds={:.2f} wall_seconds={:.3f} scene={}", stats.frames,
                                  engine_.time().time(), stats.wallSeconds, engine_.scenes().ActiveSceneName())
                          .c_str());
  return 0;
}

}  // namespace app
