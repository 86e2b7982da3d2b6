// The simulated direct network's interstitial and app-open ads: the can-show answer with the
// app-open lifetime, shows on the ad screen and the events around them. Depends on the
// network's core and the ad screen.
#include "platform/services/simulated/SimulatedDirectFullScreenAd.h"

#include <fmt/format.h>

#include "platform/engine/Clock.h"
#include "platform/services/AdScreen.h"
#include "platform/services/ServiceText.h"
#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
// The direct network's show-error codes.
constexpr std::int32_t kAlreadyUsed = 1;
constexpr std::int32_t kNotReady = 3;
constexpr std::int32_t kInternalError = 0;
constexpr double kSecondsPerHour = 3600.0;
constexpr const char* kDomain = "services.direct";

// Each format other than Interstitial gets the app-open knob. The reference points into the core,
// so a caller must keep the core locked for as long as it uses the result.
const AdFormatKnob& KnobOf(const SimulatedDirectCore& core, DirectAdFormat format) {
  return format == DirectAdFormat::Interstitial ? core.knobs.interstitial : core.knobs.appOpen;
}
}  // namespace

// The load time is taken at construction, which the network does when a load completes, so the
// lifetime counts from the fill and not from the request. The core must not be null here, though
// only a weak pointer to it is kept.
SimulatedDirectFullScreenAd::SimulatedDirectFullScreenAd(const std::shared_ptr<SimulatedDirectCore>& core,
                                                         DirectAdFormat format, int number, std::string adUnit)
    : core_(core),
      format_(format),
      label_((format == DirectAdFormat::Interstitial ? "interstitial#" : "appOpen#") + std::to_string(number)),
      adUnit_(std::move(adUnit)),
      loadedAt_(core->timeline.Clock().UtcNow()),
      responseInfo_(DirectAdapterResponseInfo{"services.direct.MobileAdsAdapter", "Direct network",
                                              format == DirectAdFormat::Interstitial ? "direct-interstitial"
                                                                                     : "direct-app-open"}) {}

bool SimulatedDirectFullScreenAd::Expired(const SimulatedDirectCore& core) const {
  const double lifetime = core.knobs.appOpenLifetimeHours;
  if (format_ != DirectAdFormat::AppOpen || lifetime <= 0.0) return false;
  // The limit itself counts as expired: with a lifetime of 4 hours an ad is still good at 14399
  // seconds and expired at 14400.
  return (core.timeline.Clock().UtcNow() - loadedAt_).TotalSeconds() >= lifetime * kSecondsPerHour;
}

bool SimulatedDirectFullScreenAd::CanShowAd() const {
  auto core = core_.lock();
  // The core is tested first because Expired dereferences it. Asking changes no state of the ad,
  // so an app-open ad can answer true now and false later without a Show in between.
  const bool can = core && !destroyed_ && !shown_ && !Expired(*core);
  Called(fmt::format("CanShowAd -> {}", can));
  return can;
}

void SimulatedDirectFullScreenAd::Show() {
  Called("Show");
  auto core = core_.lock();
  if (!core || destroyed_) return;
  // Use is checked before age, so an ad that was shown and has also grown too old reports code 1,
  // not 3.
  if (shown_) return Failed(kAlreadyUsed, "The ad has already been shown.");
  // This return comes before shown_ is set, so each further Show of an expired ad reports the
  // expiry again instead of "already been shown".
  if (Expired(*core)) return Failed(kNotReady, "The ad has expired.");
  shown_ = true;  // not showable from this moment, whether it shows or fails
  const AdFormatKnob& knob = KnobOf(*core, format_);
  // Both chances are drawn before either is acted on, so a failing show makes the same two
  // DrawChance calls on the shared random stream as a successful one. Drawing the click later
  // would shift the results of the loads and shows that follow.
  const bool fails = DrawChance(core->random, knob.displayFailureRate);
  const bool clicked = DrawChance(core->random, knob.clickRate);
  if (fails || !core->engine) return Failed(kInternalError, "The ad could not be shown.");
  // The value is fixed here and copied into the handler, which then needs neither the core nor the
  // knob when the ad opens.
  const DirectAdValue value = core->PaidValue(knob);
  FullScreenPresentation presentation{
      .network = "direct network",
      .format = format_ == DirectAdFormat::Interstitial ? FullScreenAdFormat::Interstitial : FullScreenAdFormat::AppOpen,
      .countdownSeconds = static_cast<float>(knob.countdownSeconds)};
  FullScreenHandlers handlers;
  // The handlers hold the ad weakly, so the screen does not keep it alive: if the game drops its
  // last pointer, none of these events fire. The four deliveries are queued in the order the game
  // should see them, and the click was already decided in Show.
  handlers.opened = [weak = weak_from_this(), value, clicked] {
    auto self = weak.lock();
    if (!self) return;
    self->Deliver("fullScreenContentOpened", [](SimulatedDirectFullScreenAd& a) { a.fullScreenContentOpened.Fire(); });
    self->Deliver("impressionRecorded", [](SimulatedDirectFullScreenAd& a) { a.impressionRecorded.Fire(); });
    self->Deliver("paid " + Describe(value), [value](SimulatedDirectFullScreenAd& a) { a.paid.Fire(value); });
    if (clicked) self->Deliver("clicked", [](SimulatedDirectFullScreenAd& a) { a.clicked.Fire(); });
  };
  // A destroyed ad fires nothing more, but the screen it is on still closes.
  handlers.closed = [weak = weak_from_this()](bool) {
    if (auto self = weak.lock())
      self->Deliver("fullScreenContentClosed",
                    [](SimulatedDirectFullScreenAd& a) { a.fullScreenContentClosed.Fire(); });
  };
  AdScreenOf(*core->engine).ShowFullScreen(std::move(presentation), std::move(handlers));
}

void SimulatedDirectFullScreenAd::Destroy() {
  // The call is logged before the flag is set, because Called writes nothing for a destroyed ad. A
  // second Destroy therefore leaves no line in the log.
  Called("Destroy");
  destroyed_ = true;
}

void SimulatedDirectFullScreenAd::Failed(std::int32_t code, const std::string& message) {
  // One error object supplies both the log text and the event, so the two agree. The failure goes
  // through the channel like the other events and is dropped if the ad is destroyed before
  // delivery.
  const DirectAdError error{code, kDomain, message};
  Deliver("fullScreenContentFailed " + Describe(error),
          [error](SimulatedDirectFullScreenAd& a) { a.fullScreenContentFailed.Fire(error); });
}

void SimulatedDirectFullScreenAd::Called(std::string_view call) const {
  if (destroyed_) return;
  if (auto c = core_.lock()) c->channel.Called(fmt::format("{} {}", label_, call));
}

void SimulatedDirectFullScreenAd::Deliver(std::string text, std::function<void(SimulatedDirectFullScreenAd&)> fire) {
  auto core = core_.lock();
  if (!core) return;
  // The ad is checked when the callback runs, not when it is queued, so a Destroy made in between
  // still suppresses the event. The weak pointer also means that a queued event does not extend
  // the ad's life.
  core->channel.Deliver(label_ + " " + text, [weak = weak_from_this(), fire = std::move(fire)] {
    auto ad = weak.lock();
    if (ad && !ad->destroyed_) fire(*ad);
  });
}

}  // namespace services
