// The simulated direct network's banner view: loads on the network's timeline, drawn on the
// ad screen while loaded and not hidden, paying once per ad shown. Depends on the network's
// core and the ad screen.
#include "platform/services/simulated/SimulatedDirectBannerView.h"

#include <fmt/format.h>

#include "platform/services/AdScreen.h"
#include "platform/services/ServiceText.h"
#include "platform/services/simulated/SimulationRandom.h"

namespace services {

// Drives one banner from a few flags. A load draws its delay and outcome up front, waits on the
// core's timeline and ends in Loaded; the calls that change visibility or position update their
// flag and go through Draw, which alone handles the screen, the payment and a postponed refresh.
// Events leave through Deliver. The core is held weakly, so loading, drawing and events stop once
// it is gone. The view must be owned by a shared_ptr, because its callbacks come from
// weak_from_this.
SimulatedDirectBannerView::SimulatedDirectBannerView(std::weak_ptr<SimulatedDirectCore> core, int number,
                                                     DirectAdSize size, DirectAdPosition position)
    : core_(std::move(core)), label_("banner#" + std::to_string(number)), size_(size), position_(position) {}

void SimulatedDirectBannerView::Called(std::string_view call) const {
  if (destroyed_) return;
  if (auto c = core_.lock()) c->channel.Called(fmt::format("{} {}", label_, call));
}

void SimulatedDirectBannerView::LoadAd(const DirectAdRequest&) {
  Called("LoadAd");
  if (!destroyed_) StartLoad();
}

void SimulatedDirectBannerView::Show() {
  Called("Show");
  if (destroyed_) return;
  hidden_ = false;
  Draw();
}

void SimulatedDirectBannerView::Hide() {
  Called("Hide");
  if (destroyed_) return;
  hidden_ = true;
  Draw();
}

void SimulatedDirectBannerView::SetPosition(DirectAdPosition position) {
  Called(fmt::format("SetPosition {}", DirectAdPositionName(position)));
  if (destroyed_) return;
  position_ = position;
  Draw();
}

void SimulatedDirectBannerView::Destroy() {
  Called("Destroy");
  if (destroyed_) return;
  // Set before Draw so that it takes the branch that removes the banner and returns before a
  // postponed refresh could start a load.
  hidden_ = true;
  Draw();
  destroyed_ = true;
}

void SimulatedDirectBannerView::StartLoad() {
  auto core = core_.lock();
  if (!core) return;
  const AdFormatKnob& knob = core->knobs.banner;
  const double delay = DrawDelay(core->random, knob.loadLatency.minSeconds, knob.loadLatency.maxSeconds);
  const bool filled = DrawChance(core->random, knob.fillRate);
  // Numbers the load so that only the latest counts: after two quick LoadAd calls, load 1 finishes
  // while load_ is 2 and is dropped.
  const std::uint64_t load = ++load_;
  loading_ = true;
  core->timeline.After(delay, [weak = weak_from_this(), load, filled] {
    if (auto self = weak.lock()) self->Loaded(load, filled);
  });
}

void SimulatedDirectBannerView::Loaded(std::uint64_t load, bool filled) {
  auto core = core_.lock();
  if (!core || destroyed_ || load != load_) return;
  loading_ = false;
  const AdFormatKnob& knob = core->knobs.banner;
  // The network is asked when the load ends, not when it starts, so going offline in between fails
  // a load that was drawn as filled.
  if (filled && core->Online()) {
    loaded_ = true;
    paid_ = false;
    responseInfo_ = DirectAdapterResponseInfo{"services.direct.MobileAdsAdapter", "Direct network", "direct-banner"};
    // Handed over before Draw, which may deliver the impression and the payment for the same ad.
    Deliver("loaded", [](SimulatedDirectBannerView& v) { v.loaded.Fire(); });
    Draw();
  } else {
    // A failed refresh leaves the ad that is up where it is.
    const DirectLoadAdError error = core->LoadError(knob);
    Deliver("loadFailed " + Describe(error), [error](SimulatedDirectBannerView& v) { v.loadFailed.Fire(error); });
  }
  // Runs after success and failure alike, so a failed load is tried again; zero seconds turns
  // refreshing off.
  if (knob.refreshSeconds > 0.0)
    core->timeline.After(knob.refreshSeconds, [weak = weak_from_this(), load] {
      auto self = weak.lock();
      // A newer load has its own refresh timer, so this one gives way to it.
      if (!self || self->destroyed_ || self->load_ != load || self->loading_) return;
      // A loaded ad that is hidden keeps its place and only notes the refresh, which Draw starts
      // once the banner shows again. With no ad loaded, the next load starts even while hidden.
      if (self->loaded_ && self->hidden_)
        self->refreshDue_ = true;
      else
        self->StartLoad();
    });
}

void SimulatedDirectBannerView::Draw() {
  auto core = core_.lock();
  if (!core || !core->engine) return;
  AdScreen& screen = AdScreenOf(*core->engine);
  if (!loaded_ || hidden_) {
    screen.HideBanner(ScreenId());
    return;
  }
  screen.ShowBanner(ScreenId(), BannerSpotOf(position_), BannerSizeOf(size_));
  // Marks the ad as paid on its first drawing, so hiding, showing or moving it does not pay again;
  // the next filled load clears the flag.
  if (!paid_) {
    paid_ = true;
    const DirectAdValue value = core->PaidValue(core->knobs.banner);
    Deliver("impressionRecorded", [](SimulatedDirectBannerView& v) { v.impressionRecorded.Fire(); });
    Deliver("paid " + Describe(value), [value](SimulatedDirectBannerView& v) { v.paid.Fire(value); });
    if (DrawChance(core->random, core->knobs.banner.clickRate))
      Deliver("clicked", [](SimulatedDirectBannerView& v) { v.clicked.Fire(); });
  }
  if (refreshDue_) {
    refreshDue_ = false;
    StartLoad();
  }
}

// The text goes to the channel at once, while the event looks at the view again when it runs: one
// still queued when Destroy is called does not fire.
void SimulatedDirectBannerView::Deliver(std::string text, std::function<void(SimulatedDirectBannerView&)> fire) {
  auto core = core_.lock();
  if (!core) return;
  core->channel.Deliver(label_ + " " + text, [weak = weak_from_this(), fire = std::move(fire)] {
    auto view = weak.lock();
    if (view && !view->destroyed_) fire(*view);
  });
}

}  // namespace services
