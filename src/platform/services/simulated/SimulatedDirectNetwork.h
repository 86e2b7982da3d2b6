#pragma once
// Simulated direct network. Each Initialize completes once, after a delay drawn from
// simulation.direct.startDelay{Min,Max}Seconds on the network's own random stream, with the
// adapter-status map: the network's own adapter (kDirectOwnAdapter, ready unless
// simulation.direct.ownAdapterReady is false) first, then the mediation adapters of
// simulation.direct.adapters in their order, each ready or not as given, with a seeded
// start-up latency.
//
// Its ads serve like a live network's, from simulation.direct.<format>.* (SimulationKnobs.h):
// banner views load after a drawn latency and show themselves on the ad screen
// (SimulatedDirectBannerView); an interstitial or app-open load completes after a drawn
// latency with an ad object (SimulatedDirectFullScreenAd) or a load error of the knob's code.
// Completions reach the game through the channel, on the main loop.

#include <memory>
#include <vector>

#include "platform/services/DirectNetwork.h"
#include "platform/services/simulated/SimulatedDirectCore.h"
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
  void Load(DirectAdFormat format, const std::string& adUnit, DirectLoadCallback done);

  std::shared_ptr<SimulatedDirectCore> core_;  // shared with the ad objects, which hold it weakly
  DelayRange startDelay_;
  bool ownAdapterReady_;
  std::vector<AdapterKnob> adapters_;
};

}  // namespace services
