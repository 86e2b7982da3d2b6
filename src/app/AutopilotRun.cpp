// Autopilot driver: the command line's pilot settings, the pilot as input, its verdict.
#include "app/AutopilotRun.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "app/RunLoop.h"

namespace app {

namespace {

AutopilotConfig ConfigFor(const RunOptions& options) {
  AutopilotConfig config;
  config.seed = options.seed;
  if (options.seconds) config.timeLimitSeconds = *options.seconds;
  if (options.frames) config.timeLimitSeconds = static_cast<double>(*options.frames) * kFrameStep;
  // Started in the level, the win scene ends the run; started in the front end, the run
  // goes back to the menu after it.
  config.returnToMenu = options.startScene != config.gameplayScene;
  return config;
}

void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

AutopilotRun::AutopilotRun(engine::Engine& engine, const RunOptions& options)
    : AutopilotRun(engine, std::make_shared<Autopilot>(engine, ConfigFor(options), PrintLine), options.seed, PrintLine) {}

AutopilotRun::AutopilotRun(engine::Engine& engine, std::shared_ptr<Autopilot> pilot, std::uint64_t seed,
                           Autopilot::Reporter report)
    : engine_(engine), pilot_(std::move(pilot)), seed_(seed), report_(std::move(report)) {}

AutopilotRun::~AutopilotRun() {
  if (engine_.inputSource() == pilot_.get()) engine_.SetInputSource(nullptr);
}

void AutopilotRun::Begin() { engine_.SetInputSource(pilot_); }

void AutopilotRun::BeforeFrame() { pilot_->BeforeFrame(); }

bool AutopilotRun::Done(std::uint64_t) { return pilot_->Done(); }

float AutopilotRun::FrameDelta() { return kFrameStep; }

int AutopilotRun::End(const RunStats&) {
  engine_.SetInputSource(nullptr);
  if (report_)
    report_(fmt::format("autopilot: {} ({} death(s), {} retry(s), {:.1f} s of game time, seed {})", pilot_->Verdict(),
                        pilot_->Deaths(), pilot_->Retries(), engine_.time().unscaledTime(), seed_));
  return pilot_->Succeeded() ? 0 : 1;
}

}  // namespace app
