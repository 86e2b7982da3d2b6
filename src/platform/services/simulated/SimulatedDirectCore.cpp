// The simulated direct network's shared parts: the errors and paid values its knobs give.
#include "platform/services/simulated/SimulatedDirectCore.h"

#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
constexpr std::int32_t kNetworkErrorCode = 2;
constexpr const char* kDomain = "services.direct";
}  // namespace

// The clock is dereferenced here, so the context must carry one. The engine pointer is stored as
// it is and may be null, which Show of a full-screen ad checks for. The knobs are copied.
SimulatedDirectCore::SimulatedDirectCore(const SimulationContext& context)
    : channel("direct", context.poster, context.log),
      timeline(context.poster, *context.clock),
      random(SimulationStream(context.runSeed, context.knobs.seed, "direct")),
      knobs(context.knobs.directAds),
      engine(context.engine),
      online(context.online) {}

DirectLoadAdError SimulatedDirectCore::LoadError(const AdFormatKnob& knob) const {
  DirectLoadAdError error;
  error.domain = kDomain;
  // Connectivity outranks the knob: its code and message are used only while online. A load that
  // drew no fill and completes offline therefore reports code 2, not the knob's code.
  if (Online()) {
    error.code = knob.errorCode;
    error.message = knob.errorMessage;
  } else {
    error.code = kNetworkErrorCode;
    error.message = "Network error.";
  }
  return error;
}

DirectAdValue SimulatedDirectCore::PaidValue(const AdFormatKnob& knob) const {
  return {knob.valueMicros, knobs.currency, knob.precision};
}

}  // namespace services
