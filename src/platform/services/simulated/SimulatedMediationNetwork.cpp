// Simulated mediation network: start-up on the run's clock with a seeded delay; the formats'
// calls go into the service log. Depends on the service channel, timeline and random streams.
#include "platform/services/simulated/SimulatedMediationNetwork.h"

#include <fmt/format.h>

#include "platform/services/simulated/SimulationRandom.h"

namespace services {

namespace {
std::string_view Pos(MediationScreenPosition p) { return MediationScreenPositionName(p); }
}  // namespace

SimulatedMediationNetwork::SimulatedMediationNetwork(const SimulationContext& context)
    : channel_("mediation", context.poster, context.log),
      timeline_(context.poster, *context.clock),
      random_(SimulationStream(context.runSeed, context.knobs.seed, "mediation")),
      startDelay_(context.knobs.mediationStart) {}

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

void SimulatedMediationNetwork::CreateBanner(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("CreateBanner {} {}", adUnit, Pos(position)));
}

void SimulatedMediationNetwork::SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                                        const std::string& value) {
  channel_.Called(fmt::format("SetBannerExtraParameter {} {}={}", adUnit, key, value));
}

void SimulatedMediationNetwork::SetBannerBackgroundColor(const std::string& adUnit, MediationColor c) {
  channel_.Called(fmt::format("SetBannerBackgroundColor {} {},{},{},{}", adUnit, c.red, c.green, c.blue, c.alpha));
}

void SimulatedMediationNetwork::SetBannerWidth(const std::string& adUnit, float width) {
  channel_.Called(fmt::format("SetBannerWidth {} {}", adUnit, width));
}

void SimulatedMediationNetwork::ShowBanner(const std::string& adUnit) { channel_.Called("ShowBanner " + adUnit); }
void SimulatedMediationNetwork::HideBanner(const std::string& adUnit) { channel_.Called("HideBanner " + adUnit); }

void SimulatedMediationNetwork::UpdateBannerPosition(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("UpdateBannerPosition {} {}", adUnit, Pos(position)));
}

void SimulatedMediationNetwork::CreateMRec(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("CreateMRec {} {}", adUnit, Pos(position)));
}

void SimulatedMediationNetwork::ShowMRec(const std::string& adUnit) { channel_.Called("ShowMRec " + adUnit); }
void SimulatedMediationNetwork::HideMRec(const std::string& adUnit) { channel_.Called("HideMRec " + adUnit); }

void SimulatedMediationNetwork::UpdateMRecPosition(const std::string& adUnit, MediationScreenPosition position) {
  channel_.Called(fmt::format("UpdateMRecPosition {} {}", adUnit, Pos(position)));
}

void SimulatedMediationNetwork::LoadInterstitial(const std::string& adUnit) {
  channel_.Called("LoadInterstitial " + adUnit);
}
bool SimulatedMediationNetwork::IsInterstitialReady(const std::string& adUnit) {
  return Ready("IsInterstitialReady", adUnit);
}
void SimulatedMediationNetwork::ShowInterstitial(const std::string& adUnit) {
  channel_.Called("ShowInterstitial " + adUnit);
}
void SimulatedMediationNetwork::LoadRewardedAd(const std::string& adUnit) { channel_.Called("LoadRewardedAd " + adUnit); }
bool SimulatedMediationNetwork::IsRewardedAdReady(const std::string& adUnit) {
  return Ready("IsRewardedAdReady", adUnit);
}
void SimulatedMediationNetwork::ShowRewardedAd(const std::string& adUnit) { channel_.Called("ShowRewardedAd " + adUnit); }
void SimulatedMediationNetwork::LoadAppOpenAd(const std::string& adUnit) { channel_.Called("LoadAppOpenAd " + adUnit); }
bool SimulatedMediationNetwork::IsAppOpenAdReady(const std::string& adUnit) {
  return Ready("IsAppOpenAdReady", adUnit);
}
void SimulatedMediationNetwork::ShowAppOpenAd(const std::string& adUnit) { channel_.Called("ShowAppOpenAd " + adUnit); }

bool SimulatedMediationNetwork::Ready(std::string_view query, const std::string& adUnit) {
  channel_.Called(fmt::format("{} {} -> false", query, adUnit));
  return false;
}

}  // namespace services
