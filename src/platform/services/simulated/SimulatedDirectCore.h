#pragma once
// What the simulated direct network shares with the ad objects it hands out (banner views,
// interstitial and app-open ads): the service channel, the timeline their loads and events run
// on, the network's random stream, the knobs and the engine whose ad screen shows them. The
// network owns it; the ad objects hold it weakly, so an object that outlives its network does
// nothing. Main loop only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Random.h"
#include "platform/services/DirectTypes.h"
#include "platform/services/ServiceChannel.h"
#include "platform/services/simulated/ServiceTimeline.h"
#include "platform/services/simulated/SimulationContext.h"

namespace services {

struct SimulatedDirectCore {
  explicit SimulatedDirectCore(const SimulationContext& context);

  /// @brief The load error of a format's knob (offline: the network error the SDK reports).
  [[nodiscard]] DirectLoadAdError LoadError(const AdFormatKnob& knob) const;
  /// @brief What one impression of the format pays.
  [[nodiscard]] DirectAdValue PaidValue(const AdFormatKnob& knob) const;
  /// @brief Whether the device is online now (no query: online).
  [[nodiscard]] bool Online() const { return !online || online(); }

  ServiceChannel channel;
  ServiceTimeline timeline;
  engine::Random random;
  DirectFormatKnobs knobs;
  engine::Engine* engine;
  std::function<bool()> online;
  int nextObject = 0;
};

}  // namespace services
