// The simulated services' test fixture: the engine, its knobs, the services and both log
// captures, made in the order the services need; see the header.
#include "support/SimulatedServicesFixture.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/engine/UI.h"
#include "platform/services/AdScreen.h"
#include "support/TestEngine.h"

namespace testing_support {

namespace {

// Puts the simulated services on a test engine and drives them frame by frame. Both constructors
// end in the one taking a config, where the order counts: the engine's log is captured first, then
// the tweak changes the settings, and the services are made after it, since their own log exists
// only from then on.
engine::EngineConfig SeededConfig(std::uint64_t seed) {
  engine::EngineConfig cfg = TestConfig();
  cfg.seed = seed;
  return cfg;
}

}  // namespace

SimulatedServicesFixture::SimulatedServicesFixture(const SettingsTweak& tweak, std::uint64_t seed)
    : SimulatedServicesFixture(SeededConfig(seed), tweak) {}

SimulatedServicesFixture::SimulatedServicesFixture(engine::EngineConfig cfg, const SettingsTweak& tweak)
    : engine(std::move(cfg)) {
  engine.log().AddSink(log);
  if (tweak) tweak(engine.settings());
  sim = std::make_unique<services::SimulatedServices>(engine);
  sim->log().AddSink(lines);
}

void SimulatedServicesFixture::Steps(int n) {
  for (int i = 0; i < n; ++i) engine.Step(kFrame);
}

int SimulatedServicesFixture::StepsUntil(const std::string& text, int limit) {
  for (int i = 1; i <= limit; ++i) {
    engine.Step(kFrame);
    // Looked for only after a step, so text already captured before the call returns 1, not 0.
    if (lines->Contains(text)) return i;
  }
  return -1;
}

void SimulatedServicesFixture::CloseWhenClosable(int limit) {
  for (int i = 0; i < limit && !screen().CloseControl(); ++i) engine.Step(kFrame);
  // A failed ASSERT returns from this function, which keeps the Click below off a null control;
  // the calling test carries on.
  ASSERT_NE(screen().CloseControl(), nullptr) << "no close control";
  screen().CloseControl()->Click();
}

services::AdScreen& SimulatedServicesFixture::screen() { return services::AdScreenOf(engine); }

}  // namespace testing_support
