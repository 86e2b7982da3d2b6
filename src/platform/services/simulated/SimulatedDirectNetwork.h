#pragma once
// Simulated direct network. Each Initialize completes once, after a delay drawn from
// simulation.direct.startDelay{Min,Max}Seconds on the network's own random stream, with the
// adapter-status map: the network's own adapter (kDirectOwnAdapter, ready unless
// simulation.direct.ownAdapterReady is false) first, then the mediation adapters of
// simulation.direct.adapters in their order, each ready or not as given, with a seeded
// start-up latency. Banner views and full-screen loads are taken down in the service log and
// otherwise do nothing yet: nothing loads, no load completes.

#include <memory>

#include "platform/engine/Random.h"
#include "platform/services/DirectNetwork.h"
#include "platform/services/ServiceChannel.h"
#include "platform/services/simulated/ServiceTimeline.h"
#include "platform/services/simulated/SimulationContext.h"

namespace services {

class SimulatedDirectNetwork final : public DirectNetwork {
 public:
  explicit SimulatedDirectNetwork(const SimulationContext& context);

  void Initialize(InitializeCallback done) override;
  std::shared_ptr<DirectBannerView> CreateBannerView(const std::string& adUnit, DirectAdSize size,
                                                     DirectAdPosition position) override;
  DirectAdSize AnchoredAdaptiveBannerSize(int width) override;
  void LoadInterstitial(const std::string& adUnit, const DirectAdRequest& request, DirectLoadCallback done) override;
  void LoadAppOpen(const std::string& adUnit, const DirectAdRequest& request, DirectLoadCallback done) override;

 private:
  [[nodiscard]] DirectInitializationStatus DrawStatus();

  std::shared_ptr<ServiceChannel> channel_;  // shared with the ad objects, which hold it weakly
  ServiceTimeline timeline_;
  engine::Random random_;
  DelayRange startDelay_;
  bool ownAdapterReady_;
  std::vector<AdapterKnob> adapters_;
  int nextObject_ = 0;
};

}  // namespace services
