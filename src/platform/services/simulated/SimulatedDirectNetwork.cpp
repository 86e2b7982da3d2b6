// Simulated direct network: start-up with the adapter-status map on the run's clock; banner
// views; interstitial and app-open loads with the knobs' fill and latency. Depends on the
// network's shared core and its ad objects.
#include "platform/services/simulated/SimulatedDirectNetwork.h"

#include <fmt/format.h>

#include "platform/services/ServiceText.h"
#include "platform/services/simulated/SimulatedDirectBannerView.h"
#include "platform/services/simulated/SimulatedDirectFullScreenAd.h"
#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
constexpr int kLongestAdapterLatencyMs = 400;
}  // namespace

SimulatedDirectNetwork::SimulatedDirectNetwork(const SimulationContext& context)
    : core_(std::make_shared<SimulatedDirectCore>(context)),
      startDelay_(context.knobs.directStart),
      ownAdapterReady_(context.knobs.directOwnAdapterReady),
      adapters_(context.knobs.directAdapters) {}

DirectInitializationStatus SimulatedDirectNetwork::DrawStatus() {
  DirectInitializationStatus status;
  // Each entry takes one latency from the shared stream, so the order of the calls decides which
  // adapter gets which number. With three mediation adapters there are four draws, the first for
  // the network's own adapter; adding or moving an entry changes the latencies after it.
  auto add = [&](const std::string& className, bool ready, const std::string& description) {
    const int latency = core_->random.Range(0, kLongestAdapterLatencyMs + 1);
    status.adapters.push_back(
        {className, {ready ? DirectAdapterState::Ready : DirectAdapterState::NotReady, description, latency}});
  };
  add(kDirectOwnAdapter, ownAdapterReady_, ownAdapterReady_ ? "Ready" : "Not ready");
  for (const auto& a : adapters_) add(a.className, a.ready, a.description);
  return status;
}

void SimulatedDirectNetwork::Initialize(InitializeCallback done) {
  // The delay is drawn before the adapter latencies, and all of them at the time of the call.
  // Nothing here looks for an earlier start, so a second Initialize draws again and gets its own
  // completion.
  const double delay = DrawDelay(core_->random, startDelay_.minSeconds, startDelay_.maxSeconds);
  DirectInitializationStatus status = DrawStatus();
  core_->channel.Called(fmt::format("Initialize (completes in {:.3f}s)", delay));
  core_->timeline.After(delay, [core = core_.get(), done = std::move(done), status = std::move(status)] {
    core->channel.Deliver("initialized " + Describe(status), [done, status] {
      // An empty callback is allowed: the completion still passes through the channel, and only
      // the call is skipped.
      if (done) done(status);
    });
  });
}

std::shared_ptr<DirectBannerView> SimulatedDirectNetwork::CreateBannerView(const std::string& adUnit,
                                                                           DirectAdSize size,
                                                                           DirectAdPosition position) {
  // The counter is shared by the banner views and both full-screen formats, so numbers are unique
  // across them: after banner#1 the next filled interstitial is interstitial#2. The view is not
  // given the ad unit, which appears only in the log line below.
  auto view = std::make_shared<SimulatedDirectBannerView>(core_, ++core_->nextObject, size, position);
  core_->channel.Called(fmt::format("CreateBannerView {} {} {} -> {}", adUnit, DirectAdSizeText(size),
                                    DirectAdPositionName(position), view->Label()));
  return view;
}

DirectAdSize SimulatedDirectNetwork::AnchoredAdaptiveBannerSize(int width) {
  // The height is 50 for every width. A full-width request keeps its kFullWidth value in the
  // returned size; only the log spells it as "full".
  const DirectAdSize size{DirectAdSizeKind::AnchoredAdaptive, width, 50};
  core_->channel.Called(fmt::format("AnchoredAdaptiveBannerSize {} -> {}",
                                    width == DirectAdSize::kFullWidth ? std::string("full") : std::to_string(width),
                                    DirectAdSizeText(size)));
  return size;
}

void SimulatedDirectNetwork::LoadInterstitial(const std::string& adUnit, const DirectAdRequest&,
                                              DirectLoadCallback done) {
  // The request's contents are not used: the outcome comes from the format's knob and the random
  // stream.
  core_->channel.Called("LoadInterstitial " + adUnit);
  Load(DirectAdFormat::Interstitial, adUnit, std::move(done));
}

void SimulatedDirectNetwork::LoadAppOpen(const std::string& adUnit, const DirectAdRequest&, DirectLoadCallback done) {
  core_->channel.Called("LoadAppOpen " + adUnit);
  Load(DirectAdFormat::AppOpen, adUnit, std::move(done));
}

// Every load is answered, each on its own (the network does not fold two loads of one unit).
void SimulatedDirectNetwork::Load(DirectAdFormat format, const std::string& adUnit, DirectLoadCallback done) {
  const AdFormatKnob& knob = format == DirectAdFormat::Interstitial ? core_->knobs.interstitial : core_->knobs.appOpen;
  // Latency and fill are drawn when the load is requested, in this order, so results follow the
  // order of the requests and not of the completions. If two loads draw 2 and 1 seconds, the
  // second finishes first, yet its draws were still made after those of the first.
  const double delay = DrawDelay(core_->random, knob.loadLatency.minSeconds, knob.loadLatency.maxSeconds);
  const bool filled = DrawChance(core_->random, knob.fillRate);
  const char* kind = format == DirectAdFormat::Interstitial ? "interstitial" : "appOpen";
  // The knob is captured by reference into the core's own knobs. That holds because the callback
  // locks the core before it touches the knob and keeps it locked until it returns.
  core_->timeline.After(delay, [weak = std::weak_ptr<SimulatedDirectCore>(core_), format, adUnit, filled, kind,
                                done = std::move(done), &knob] {
    auto core = weak.lock();
    if (!core) return;
    // The fill was settled at the request, but the connection is asked for only now. A load
    // requested online that completes offline fails with the network error, and one requested
    // offline can still fill if the device is back online.
    if (filled && core->Online()) {
      // The ad takes its number here, so failed loads use none up, and its lifetime starts now.
      auto ad = std::make_shared<SimulatedDirectFullScreenAd>(core, format, ++core->nextObject, adUnit);
      // The queued callback holds the ad by shared pointer, which keeps it alive until the game
      // receives it. The network stores no pointer of its own, so afterwards the game must hold on
      // to it.
      core->channel.Deliver(fmt::format("{} {} loaded -> {}", kind, adUnit, ad->Label()), [done, ad] {
        if (done) done(ad, std::nullopt);
      });
      return;
    }
    const DirectLoadAdError error = core->LoadError(knob);
    core->channel.Deliver(fmt::format("{} {} loadFailed {}", kind, adUnit, Describe(error)), [done, error] {
      // The callback gets either an ad and no error, or a null ad and an error, never both.
      if (done) done(nullptr, error);
    });
  });
}

}  // namespace services
