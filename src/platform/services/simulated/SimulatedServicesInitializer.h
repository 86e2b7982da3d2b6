#pragma once
// Simulated services initialiser: each Initialize completes after
// simulation.initializer.delaySeconds of the run's clock, successfully unless
// simulation.initializer.failure gives a message to fail with.

#include "platform/services/ServiceChannel.h"
#include "platform/services/ServicesInitializer.h"
#include "platform/services/simulated/ServiceTimeline.h"
#include "platform/services/simulated/SimulationContext.h"

namespace services {

class SimulatedServicesInitializer final : public ServicesInitializer {
 public:
  explicit SimulatedServicesInitializer(const SimulationContext& context);

  engine::Completion<ServicesInitResult> Initialize() override;

 private:
  ServiceChannel channel_;
  ServiceTimeline timeline_;
  double delaySeconds_;
  std::string failure_;
};

}  // namespace services
