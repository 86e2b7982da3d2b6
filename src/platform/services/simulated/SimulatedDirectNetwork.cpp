// Simulated direct network: start-up with the adapter-status map on the run's clock; the ad
// formats' calls go into the service log. Depends on the service channel, timeline and random
// streams.
#include "platform/services/simulated/SimulatedDirectNetwork.h"

#include <fmt/format.h>

#include "platform/services/ServiceText.h"
#include "platform/services/simulated/SimulatedDirectBannerView.h"
#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
constexpr int kLongestAdapterLatencyMs = 400;
}  // namespace

SimulatedDirectNetwork::SimulatedDirectNetwork(const SimulationContext& context)
    : channel_(std::make_shared<ServiceChannel>("direct", context.poster, context.log)),
      timeline_(context.poster, *context.clock),
      random_(SimulationStream(context.runSeed, context.knobs.seed, "direct")),
      startDelay_(context.knobs.directStart),
      ownAdapterReady_(context.knobs.directOwnAdapterReady),
      adapters_(context.knobs.directAdapters) {}

DirectInitializationStatus SimulatedDirectNetwork::DrawStatus() {
  DirectInitializationStatus status;
  auto add = [&](const std::string& className, bool ready, const std::string& description) {
    const int latency = random_.Range(0, kLongestAdapterLatencyMs + 1);
    status.adapters.push_back(
        {className, {ready ? DirectAdapterState::Ready : DirectAdapterState::NotReady, description, latency}});
  };
  add(kDirectOwnAdapter, ownAdapterReady_, ownAdapterReady_ ? "Ready" : "Not ready");
  for (const auto& a : adapters_) add(a.className, a.ready, a.description);
  return status;
}

void SimulatedDirectNetwork::Initialize(InitializeCallback done) {
  const double delay = DrawDelay(random_, startDelay_.minSeconds, startDelay_.maxSeconds);
  DirectInitializationStatus status = DrawStatus();
  channel_->Called(fmt::format("Initialize (completes in {:.3f}s)", delay));
  timeline_.After(delay, [channel = channel_.get(), done = std::move(done), status = std::move(status)] {
    channel->Deliver("initialized " + Describe(status), [done, status] {
      if (done) done(status);
    });
  });
}

std::shared_ptr<DirectBannerView> SimulatedDirectNetwork::CreateBannerView(const std::string& adUnit,
                                                                           DirectAdSize size,
                                                                           DirectAdPosition position) {
  auto view = std::make_shared<SimulatedDirectBannerView>(channel_, ++nextObject_);
  channel_->Called(fmt::format("CreateBannerView {} {} {} -> {}", adUnit, DirectAdSizeText(size),
                               DirectAdPositionName(position), view->Label()));
  return view;
}

DirectAdSize SimulatedDirectNetwork::AnchoredAdaptiveBannerSize(int width) {
  const DirectAdSize size{DirectAdSizeKind::AnchoredAdaptive, width, 50};
  channel_->Called(fmt::format("AnchoredAdaptiveBannerSize {} -> {}",
                               width == DirectAdSize::kFullWidth ? std::string("full") : std::to_string(width),
                               DirectAdSizeText(size)));
  return size;
}

void SimulatedDirectNetwork::LoadInterstitial(const std::string& adUnit, const DirectAdRequest&, DirectLoadCallback) {
  channel_->Called("LoadInterstitial " + adUnit);
}

void SimulatedDirectNetwork::LoadAppOpen(const std::string& adUnit, const DirectAdRequest&, DirectLoadCallback) {
  channel_->Called("LoadAppOpen " + adUnit);
}

}  // namespace services
