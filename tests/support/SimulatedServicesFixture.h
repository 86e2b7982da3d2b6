#pragma once
// An engine with the simulated services on it, both logs captured: the fixture of the
// simulated networks' tests. Knobs are set before the services read them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/simulated/SimulatedServices.h"

namespace services {
class AdScreen;
}

namespace testing_support {

/// @brief Changes settings (the simulation's knobs) before the services are made.
using SettingsTweak = std::function<void(engine::Settings&)>;

class SimulatedServicesFixture {
 public:
  /// @brief A test engine run with `seed`; `tweak` changes the knobs first.
  explicit SimulatedServicesFixture(const SettingsTweak& tweak = {}, std::uint64_t seed = 1);
  /// @brief An engine made from `cfg` (another data folder, say); `tweak` changes the knobs first.
  SimulatedServicesFixture(engine::EngineConfig cfg, const SettingsTweak& tweak);

  void Steps(int n);
  /// @brief Steps until `text` is in the service log; the frames it took, or -1.
  int StepsUntil(const std::string& text, int limit = 600);
  /// @brief Steps until the ad up shows its close control, then presses it (a failure if it never does).
  void CloseWhenClosable(int limit = 2000);

  [[nodiscard]] services::SimulatedMediationNetwork& mediation() const { return sim->mediation(); }
  [[nodiscard]] services::SimulatedDirectNetwork& direct() const { return sim->direct(); }
  /// @brief The run's ad screen, installed on first use.
  [[nodiscard]] services::AdScreen& screen();

  engine::Engine engine;
  std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
  std::shared_ptr<services::MemoryServiceLogSink> lines = std::make_shared<services::MemoryServiceLogSink>();
  std::unique_ptr<services::SimulatedServices> sim;
};

}  // namespace testing_support
