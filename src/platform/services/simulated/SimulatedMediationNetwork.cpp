// Simulated mediation network: start-up on the run's clock with a seeded delay; banners and
// the medium rectangle loading on the network's timeline and drawn on the ad screen; the
// records its notifications carry. The full-screen formats are in
// SimulatedMediationNetwork_fullscreen.cpp. Depends on the service channel, timeline, random
// streams and the ad screen.
#include "platform/services/simulated/SimulatedMediationNetwork.h"

#include <fmt/format.h>

#include "platform/services/AdScreen.h"
#include "platform/services/ServiceText.h"
#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
std::string_view Pos(MediationScreenPosition p) { return MediationScreenPositionName(p); }

// The format as the network names it in its impression records.
std::string_view FormatLabel(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Banner: return "BANNER";
    case MediationAdFormat::MRec: return "MREC";
    case MediationAdFormat::Interstitial: return "INTER";
    case MediationAdFormat::Rewarded: return "REWARDED";
    case MediationAdFormat::AppOpen: break;
  }
  return "APPOPEN";
}
}  // namespace

SimulatedMediationNetwork::SimulatedMediationNetwork(const SimulationContext& context)
    : channel_("mediation", context.poster, context.log),
      timeline_(context.poster, *context.clock),
      random_(SimulationStream(context.runSeed, context.knobs.seed, "mediation")),
      startDelay_(context.knobs.mediationStart),
      knobs_(context.knobs.mediationAds),
      engine_(context.engine),
      online_(context.online) {}

void SimulatedMediationNetwork::SetHasUserConsent(bool consent) {
  channel_.Called(fmt::format("SetHasUserConsent {}", consent));
  consent_ = consent;
}

void SimulatedMediationNetwork::SetSdkKey(const std::string& key) {
  channel_.Log().AddSecret(key);
  channel_.Called(key.empty() ? "SetSdkKey (empty)" : "SetSdkKey ***");
  sdkKey_ = key;
}

void SimulatedMediationNetwork::InitializeSdk() {
  const double delay = DrawDelay(random_, startDelay_.minSeconds, startDelay_.maxSeconds);
  channel_.Called(fmt::format("InitializeSdk (starts in {:.3f}s)", delay));
  timeline_.After(delay, [this] {
    channel_.Deliver("started", [this] {
      initialized_ = true;
      started.Fire(MediationSdkConfiguration{"US", true});
    });
  });
}

// ---------------------------------------------------------------------------------------
// Banners and the medium rectangle

void SimulatedMediationNetwork::CreateBanner(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("CreateBanner {} {}", adUnit, Pos(position)));
  Create(MediationAdFormat::Banner, adUnit, position);
}

void SimulatedMediationNetwork::SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                                        const std::string& value) {
  channel_.Called(fmt::format("SetBannerExtraParameter {} {}={}", adUnit, key, value));
  if (Banner* b = FindBanner(adUnit); b && key == "adaptive_banner") {
    b->adaptive = value == "true";
    Draw(adUnit);
  }
}

void SimulatedMediationNetwork::SetBannerBackgroundColor(const std::string& adUnit, MediationColor c) {
  channel_.Called(fmt::format("SetBannerBackgroundColor {} {},{},{},{}", adUnit, c.red, c.green, c.blue, c.alpha));
}

void SimulatedMediationNetwork::SetBannerWidth(const std::string& adUnit, float width) {
  channel_.Called(fmt::format("SetBannerWidth {} {}", adUnit, width));
}

void SimulatedMediationNetwork::ShowBanner(const std::string& adUnit) {
  channel_.Called("ShowBanner " + adUnit);
  SetShown(MediationAdFormat::Banner, adUnit, true);
}

void SimulatedMediationNetwork::HideBanner(const std::string& adUnit) {
  channel_.Called("HideBanner " + adUnit);
  SetShown(MediationAdFormat::Banner, adUnit, false);
}

void SimulatedMediationNetwork::UpdateBannerPosition(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("UpdateBannerPosition {} {}", adUnit, Pos(position)));
  Move(MediationAdFormat::Banner, adUnit, position);
}

void SimulatedMediationNetwork::CreateMRec(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("CreateMRec {} {}", adUnit, Pos(position)));
  Create(MediationAdFormat::MRec, adUnit, position);
}

void SimulatedMediationNetwork::ShowMRec(const std::string& adUnit) {
  channel_.Called("ShowMRec " + adUnit);
  SetShown(MediationAdFormat::MRec, adUnit, true);
}

void SimulatedMediationNetwork::HideMRec(const std::string& adUnit) {
  channel_.Called("HideMRec " + adUnit);
  SetShown(MediationAdFormat::MRec, adUnit, false);
}

void SimulatedMediationNetwork::UpdateMRecPosition(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("UpdateMRecPosition {} {}", adUnit, Pos(position)));
  Move(MediationAdFormat::MRec, adUnit, position);
}

SimulatedMediationNetwork::Banner* SimulatedMediationNetwork::FindBanner(const std::string& adUnit) {
  auto it = banners_.find(adUnit);
  return it == banners_.end() ? nullptr : &it->second;
}

// Creating a banner starts its first load, as the live network does.
void SimulatedMediationNetwork::Create(MediationAdFormat format, const std::string& adUnit,
                                       MediationScreenPosition position) {
  if (FindBanner(adUnit)) {
    channel_.Log().Call(channel_.Service(), fmt::format("({} exists: not created again)", adUnit));
    return;
  }
  Banner& b = banners_[adUnit];
  b.format = format;
  b.position = position;
  LoadBanner(adUnit);
}

// Calls for an ad unit the network does not know, or of the other kind, do nothing.
void SimulatedMediationNetwork::SetShown(MediationAdFormat format, const std::string& adUnit, bool shown) {
  Banner* b = FindBanner(adUnit);
  if (!b || b->format != format || b->shown == shown) return;
  b->shown = shown;
  Draw(adUnit);
}

void SimulatedMediationNetwork::Move(MediationAdFormat format, const std::string& adUnit,
                                     MediationScreenPosition position) {
  Banner* b = FindBanner(adUnit);
  if (!b || b->format != format) return;
  b->position = position;
  Draw(adUnit);
}

void SimulatedMediationNetwork::LoadBanner(const std::string& adUnit) {
  Banner& b = banners_[adUnit];
  const AdFormatKnob& knob = knobs_.Of(b.format);
  const double delay = DrawDelay(random_, knob.loadLatency.minSeconds, knob.loadLatency.maxSeconds);
  const bool filled = DrawChance(random_, knob.fillRate);
  b.loading = true;
  const std::uint64_t load = ++loads_;
  b.load = load;
  timeline_.After(delay, [this, adUnit, load, filled] { BannerLoaded(adUnit, load, filled); });
}

void SimulatedMediationNetwork::BannerLoaded(const std::string& adUnit, std::uint64_t load, bool filled) {
  Banner* b = FindBanner(adUnit);
  if (!b || b->load != load) return;
  b->loading = false;
  const AdFormatKnob& knob = knobs_.Of(b->format);
  const bool online = !online_ || online_();
  if (filled && online) {
    b->loaded = true;
    b->paid = false;
    DeliverInfo(b->format, "loaded", &MediationAdEvents::loaded, adUnit);
    Draw(adUnit);
  } else {
    // A failed refresh leaves the ad on screen that was there; a first load that fails shows nothing.
    const auto code = online ? static_cast<MediationErrorCode>(knob.errorCode) : MediationErrorCode::NoNetwork;
    DeliverLoadFailed(b->format, adUnit, {code, online ? "No ad to show" : "No network", 0, {}});
  }
  if (knob.refreshSeconds > 0.0) timeline_.After(knob.refreshSeconds, [this, adUnit, load] { Refresh(adUnit, load); });
}

// A banner on screen loads its next ad; one that never loaded tries again. A hidden one waits
// until it is shown again.
void SimulatedMediationNetwork::Refresh(const std::string& adUnit, std::uint64_t load) {
  Banner* b = FindBanner(adUnit);
  if (!b || b->load != load || b->loading) return;
  if (b->loaded && !b->shown) {
    b->refreshDue = true;
    return;
  }
  LoadBanner(adUnit);
}

// The ad screen shows what the game asked for once the ad is there; the first time an ad is
// seen it pays for its impression (and the viewer may click it).
void SimulatedMediationNetwork::Draw(const std::string& adUnit) {
  Banner* b = FindBanner(adUnit);
  if (!b || !engine_) return;
  AdScreen& screen = AdScreenOf(*engine_);
  const std::string id = fmt::format("{} {}", MediationAdFormatName(b->format), adUnit);
  if (!b->loaded || !b->shown) {
    screen.HideBanner(id);
    return;
  }
  const BannerSize size = b->format == MediationAdFormat::MRec ? BannerSize::MediumRectangle()
                          : b->adaptive                        ? BannerSize::Adaptive()
                                                               : BannerSize::Banner();
  screen.ShowBanner(id, BannerSpotOf(b->position), size);
  if (!b->paid) {
    b->paid = true;
    const AdFormatKnob& knob = knobs_.Of(b->format);
    DeliverInfo(b->format, "revenuePaid", &MediationAdEvents::revenuePaid, adUnit);
    if (DrawChance(random_, knob.clickRate)) DeliverInfo(b->format, "clicked", &MediationAdEvents::clicked, adUnit);
  }
  if (b->refreshDue) {
    b->refreshDue = false;
    LoadBanner(adUnit);  // the ad on screen stays until the next one is there
  }
}

// ---------------------------------------------------------------------------------------
// Records and deliveries

MediationAdInfo SimulatedMediationNetwork::InfoOf(MediationAdFormat format, const std::string& adUnit) const {
  const AdFormatKnob& knob = knobs_.Of(format);
  MediationAdInfo info;
  info.adUnitIdentifier = adUnit;
  info.adFormat = std::string(FormatLabel(format));
  info.networkName = knobs_.networkName;
  info.networkPlacement = fmt::format("{}-{}", MediationAdFormatName(format), adUnit);
  // The game passes no placement name with its shows.
  info.revenue = knob.revenue;
  info.revenuePrecision = knob.revenuePrecision;
  return info;
}

void SimulatedMediationNetwork::DeliverInfo(MediationAdFormat format, std::string_view name,
                                            InfoEvent MediationAdEvents::*event, const std::string& adUnit) {
  const MediationAdInfo info = InfoOf(format, adUnit);
  channel_.Deliver(fmt::format("{}.{} {}", MediationAdFormatName(format), name, Describe(info)),
                   [this, format, event, adUnit, info] { (EventsOf(format).*event).Fire(adUnit, info); });
}

void SimulatedMediationNetwork::DeliverLoadFailed(MediationAdFormat format, const std::string& adUnit,
                                                  MediationErrorInfo error) {
  channel_.Deliver(fmt::format("{}.loadFailed {} {}", MediationAdFormatName(format), adUnit, Describe(error)),
                   [this, format, adUnit, error] { EventsOf(format).loadFailed.Fire(adUnit, error); });
}

std::function<void()> SimulatedMediationNetwork::WhileAlive(std::function<void()> work) const {
  return [life = std::weak_ptr<int>(life_), work = std::move(work)] {
    if (!life.expired()) work();
  };
}

}  // namespace services
