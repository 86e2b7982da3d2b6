// Simulated mediation network, full-screen formats: loads on the network's timeline with the
// format's fill and latency, the ready queries, and shows on the ad screen with the
// notifications a live network sends around them. Depends on the ad screen and the random
// streams.
#include <fmt/format.h>

#include "platform/services/AdScreen.h"
#include "platform/services/ServiceText.h"
#include "platform/services/simulated/SimulatedMediationNetwork.h"
#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
// Moves each ad unit through one small cycle: a load takes it from Idle to Loading, the timed
// completion to Ready or back to Idle, a show to Showing, and closing the ad to Idle again. The
// load and show calls are logged first and then, like the ready queries, go to private code shared
// by the three formats, which differ by knobs, state map and names. Latency, fill, display failure
// and click all draw on random_, so adding or reordering draws shifts the later ones. State
// changes before the matching notification is handed to the channel.
constexpr const char* kRewardLabel = "coins";
constexpr std::int32_t kRewardAmount = 1;

// Anything but Rewarded and AppOpen goes on screen as an interstitial, so a new full-screen format
// needs its own case here, in ReadyQuery and in UnitsOf.
FullScreenAdFormat ScreenFormat(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Rewarded: return FullScreenAdFormat::Rewarded;
    case MediationAdFormat::AppOpen: return FullScreenAdFormat::AppOpen;
    default: return FullScreenAdFormat::Interstitial;
  }
}

std::string_view ReadyQuery(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Rewarded: return "IsRewardedAdReady";
    case MediationAdFormat::AppOpen: return "IsAppOpenAdReady";
    default: return "IsInterstitialReady";
  }
}
}  // namespace

void SimulatedMediationNetwork::LoadInterstitial(const std::string& adUnit) {
  // Logged before the state check, so a load that Load ignores still leaves its line.
  channel_.Called("LoadInterstitial " + adUnit);
  Load(MediationAdFormat::Interstitial, adUnit);
}
bool SimulatedMediationNetwork::IsInterstitialReady(const std::string& adUnit) {
  return Ready(MediationAdFormat::Interstitial, adUnit);
}
void SimulatedMediationNetwork::ShowInterstitial(const std::string& adUnit) {
  channel_.Called("ShowInterstitial " + adUnit);
  Show(MediationAdFormat::Interstitial, adUnit);
}
void SimulatedMediationNetwork::LoadRewardedAd(const std::string& adUnit) {
  channel_.Called("LoadRewardedAd " + adUnit);
  Load(MediationAdFormat::Rewarded, adUnit);
}
bool SimulatedMediationNetwork::IsRewardedAdReady(const std::string& adUnit) {
  return Ready(MediationAdFormat::Rewarded, adUnit);
}
void SimulatedMediationNetwork::ShowRewardedAd(const std::string& adUnit) {
  channel_.Called("ShowRewardedAd " + adUnit);
  Show(MediationAdFormat::Rewarded, adUnit);
}
void SimulatedMediationNetwork::LoadAppOpenAd(const std::string& adUnit) {
  channel_.Called("LoadAppOpenAd " + adUnit);
  Load(MediationAdFormat::AppOpen, adUnit);
}
bool SimulatedMediationNetwork::IsAppOpenAdReady(const std::string& adUnit) {
  return Ready(MediationAdFormat::AppOpen, adUnit);
}
void SimulatedMediationNetwork::ShowAppOpenAd(const std::string& adUnit) {
  channel_.Called("ShowAppOpenAd " + adUnit);
  Show(MediationAdFormat::AppOpen, adUnit);
}

// Each format has its own map, so the same ad unit string under two formats is two separate ads.
// Map references stay valid when other units are inserted, which lets callers hold the entry while
// they work.
std::map<std::string, SimulatedMediationNetwork::FullScreen>& SimulatedMediationNetwork::UnitsOf(
    MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Rewarded: return rewardeds_;
    case MediationAdFormat::AppOpen: return appOpens_;
    default: return interstitials_;
  }
}

// One ad per unit: a load while one is on its way, ready or on screen asks the network for
// nothing more (the completion under way answers it).
void SimulatedMediationNetwork::Load(MediationAdFormat format, const std::string& adUnit) {
  FullScreen& unit = UnitsOf(format)[adUnit];
  if (unit.state != FullScreenState::Idle) return;
  const AdFormatKnob& knob = knobs_.Of(format);
  // Latency and fill are both drawn when the load is asked, latency first, so a load takes the
  // same two draws whether it later succeeds or not.
  const double delay = DrawDelay(random_, knob.loadLatency.minSeconds, knob.loadLatency.maxSeconds);
  const bool filled = DrawChance(random_, knob.fillRate);
  unit.state = FullScreenState::Loading;
  // The ad unit is captured as a copy, because the caller's string may be gone by the time this
  // runs.
  timeline_.After(delay, [this, format, adUnit, filled] {
    FullScreen& u = UnitsOf(format)[adUnit];
    if (u.state != FullScreenState::Loading) return;
    // Reachability is read at completion, not at the request: a load drawn as filled still fails
    // with NoNetwork if the device is offline by then. Without an online_ function the network
    // counts as reachable.
    const bool online = !online_ || online_();
    if (filled && online) {
      u.state = FullScreenState::Ready;
      DeliverInfo(format, "loaded", &MediationAdEvents::loaded, adUnit);
      return;
    }
    // Idle before the failure is delivered, so a game that loads again from its loadFailed handler
    // is not turned away.
    u.state = FullScreenState::Idle;
    const auto code = online ? static_cast<MediationErrorCode>(knobs_.Of(format).errorCode) : MediationErrorCode::NoNetwork;
    DeliverLoadFailed(format, adUnit, {code, online ? "No ad to show" : "No network", 0, {}});
  });
}

bool SimulatedMediationNetwork::Ready(MediationAdFormat format, const std::string& adUnit) {
  auto& units = UnitsOf(format);
  // Looks up without inserting, so asking about an unknown unit answers false and adds no entry.
  auto it = units.find(adUnit);
  const bool ready = it != units.end() && it->second.state == FullScreenState::Ready;
  channel_.Called(fmt::format("{} {} -> {}", ReadyQuery(format), adUnit, ready));
  return ready;
}

void SimulatedMediationNetwork::Show(MediationAdFormat format, const std::string& adUnit) {
  FullScreen& unit = UnitsOf(format)[adUnit];
  // Leaves the state alone: a show during Loading reports the failure while the load carries on,
  // and a second show during Showing does not disturb the ad on screen.
  if (unit.state != FullScreenState::Ready) {
    DisplayFailed(format, adUnit, MediationErrorCode::FullscreenAdNotReady, "No ad is ready to show");
    return;
  }
  const AdFormatKnob& knob = knobs_.Of(format);
  // Both chances are drawn before either is used, so a failed display takes as many draws as a
  // successful one.
  const bool fails = DrawChance(random_, knob.displayFailureRate);
  const bool clicked = DrawChance(random_, knob.clickRate);
  // Not ready from this moment, whether it shows or fails.
  unit.state = fails || !engine_ ? FullScreenState::Idle : FullScreenState::Showing;
  // Also reached without an engine, since PutOnScreen dereferences engine_ to find the ad screen.
  if (unit.state == FullScreenState::Idle) {
    DisplayFailed(format, adUnit, MediationErrorCode::AdDisplayFailed, "The ad could not be shown");
    return;
  }
  PutOnScreen(format, adUnit, clicked);
}

void SimulatedMediationNetwork::PutOnScreen(MediationAdFormat format, const std::string& adUnit, bool clicked) {
  const AdFormatKnob& knob = knobs_.Of(format);
  const bool rewarded = format == MediationAdFormat::Rewarded;
  FullScreenPresentation presentation{.network = "mediation network",
                                      .format = ScreenFormat(format),
                                      .countdownSeconds = static_cast<float>(knob.countdownSeconds),
                                      .rewarded = rewarded,
                                      .skipAfterSeconds = static_cast<float>(knob.skipAfterSeconds)};
  FullScreenHandlers handlers;
  // The handlers are held by the ad screen, hence WhileAlive around each use of this. The click
  // was already decided in Show and is reported right after the impression, not when the player
  // taps.
  handlers.opened = WhileAlive([this, format, adUnit, clicked] {
    DeliverInfo(format, "displayed", &MediationAdEvents::displayed, adUnit);
    DeliverInfo(format, "revenuePaid", &MediationAdEvents::revenuePaid, adUnit);
    if (clicked) DeliverInfo(format, "clicked", &MediationAdEvents::clicked, adUnit);
  });
  if (rewarded)
    handlers.rewardEarned = WhileAlive([this, adUnit] {
      // The ad record is taken when the reward is earned and travels with the event, so delivery
      // does not look it up again.
      const MediationAdInfo info = InfoOf(MediationAdFormat::Rewarded, adUnit);
      const MediationReward reward{kRewardLabel, kRewardAmount};
      channel_.Deliver(fmt::format("rewarded.rewardReceived {} {} {}", adUnit, reward.label, reward.amount),
                       [this, adUnit, reward, info] { rewardReceived.Fire(adUnit, reward, info); });
    });
  // The only way out of Showing: until the ad screen calls this, loads for the unit are ignored
  // and shows report not ready. Idle comes before hidden, so a handler may load the next ad at
  // once.
  auto closed = WhileAlive([this, format, adUnit] {
    FullScreen& u = UnitsOf(format)[adUnit];
    if (u.state == FullScreenState::Showing) u.state = FullScreenState::Idle;
    DeliverInfo(format, "hidden", &MediationAdEvents::hidden, adUnit);
  });
  handlers.closed = [closed](bool) { closed(); };
  AdScreenOf(*engine_).ShowFullScreen(std::move(presentation), std::move(handlers));
}

void SimulatedMediationNetwork::DisplayFailed(MediationAdFormat format, const std::string& adUnit,
                                              MediationErrorCode code, const std::string& message) {
  const MediationAdInfo info = InfoOf(format, adUnit);
  const MediationErrorInfo error{code, message, 0, {}};
  channel_.Deliver(fmt::format("{}.displayFailed {} {}", MediationAdFormatName(format), adUnit, Describe(error)),
                   [this, format, adUnit, error, info] { EventsOf(format).displayFailed.Fire(adUnit, error, info); });
}

}  // namespace services
