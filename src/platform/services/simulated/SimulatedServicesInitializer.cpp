// Simulated services initialiser: a delayed completion on the run's clock.
#include "platform/services/simulated/SimulatedServicesInitializer.h"

namespace services {

// Answers each Initialize with its own completion, finished through the channel once the
// timeline's delay has passed. Delay and failure text come from the knobs at construction, so
// every call on one instance has the same outcome.
SimulatedServicesInitializer::SimulatedServicesInitializer(const SimulationContext& context)
    : channel_("initializer", context.poster, context.log),
      timeline_(context.poster, *context.clock),
      delaySeconds_(context.knobs.initializerDelaySeconds),
      failure_(context.knobs.initializerFailure) {}

engine::Completion<ServicesInitResult> SimulatedServicesInitializer::Initialize() {
  channel_.Called("Initialize");
  engine::Completion<ServicesInitResult> done;
  // An empty failure text means success.
  const ServicesInitResult result{failure_.empty(), failure_};
  timeline_.After(delaySeconds_, [this, done, result] {
    channel_.Deliver(result.ok ? "initialized" : "failed " + result.message, [done, result] { done.Complete(result); });
  });
  return done;
}

}  // namespace services
