// Scripted mediation network (tests): the call record, the ready answers, and the notifications
// the test fires, delivered through the main loop.
#include "platform/services/scripted/ScriptedMediationNetwork.h"

#include <fmt/format.h>

#include "platform/services/ServiceText.h"

namespace services {

namespace {
std::string Pos(MediationScreenPosition p) { return std::string(MediationScreenPositionName(p)); }
MediationAdInfo WithUnit(MediationAdInfo info, const std::string& adUnit) {
  // Fills in only a missing identifier: for adUnit "u1", an info that already names "u2" keeps
  // "u2", while the event's own unit argument is still "u1".
  if (!info.adUnitIdentifier) info.adUnitIdentifier = adUnit;
  return info;
}
}  // namespace

void ScriptedMediationNetwork::SetHasUserConsent(bool consent) {
  core_->Record(fmt::format("SetHasUserConsent {}", consent));
  // Unset until the first call, so a test can tell consent that was never passed on from consent
  // that was refused.
  consent_ = consent;
}

void ScriptedMediationNetwork::SetSdkKey(const std::string& key) {
  // The log is given the key before anything is recorded for this call. The line itself carries no
  // key, just whether it was empty.
  core_->channel.Log().AddSecret(key);
  core_->Record(key.empty() ? "SetSdkKey (empty)" : "SetSdkKey ***");
  sdkKey_ = key;
}

// Leaves initialized_ false: it turns true only when a FireStarted notification is delivered, so a
// caller that checks IsInitialized() waits for the test.
void ScriptedMediationNetwork::InitializeSdk() { core_->Record("InitializeSdk"); }

// Banner and MRec calls leave a line and no other state. Showing or moving a unit that was never
// created is therefore recorded like any other call; a test checks the order through Calls().
void ScriptedMediationNetwork::CreateBanner(const std::string& adUnit, MediationScreenPosition position) {
  core_->Record(fmt::format("CreateBanner {} {}", adUnit, Pos(position)));
}

void ScriptedMediationNetwork::SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                                       const std::string& value) {
  core_->Record(fmt::format("SetBannerExtraParameter {} {}={}", adUnit, key, value));
}

void ScriptedMediationNetwork::SetBannerBackgroundColor(const std::string& adUnit, MediationColor c) {
  // Components are written in the order red, green, blue, alpha, just as passed, with no clamping
  // or conversion.
  core_->Record(fmt::format("SetBannerBackgroundColor {} {},{},{},{}", adUnit, c.red, c.green, c.blue, c.alpha));
}

void ScriptedMediationNetwork::SetBannerWidth(const std::string& adUnit, float width) {
  core_->Record(fmt::format("SetBannerWidth {} {}", adUnit, width));
}

void ScriptedMediationNetwork::ShowBanner(const std::string& adUnit) { core_->Record("ShowBanner " + adUnit); }

void ScriptedMediationNetwork::HideBanner(const std::string& adUnit) { core_->Record("HideBanner " + adUnit); }

void ScriptedMediationNetwork::UpdateBannerPosition(const std::string& adUnit, MediationScreenPosition position) {
  core_->Record(fmt::format("UpdateBannerPosition {} {}", adUnit, Pos(position)));
}

void ScriptedMediationNetwork::CreateMRec(const std::string& adUnit, MediationScreenPosition position) {
  core_->Record(fmt::format("CreateMRec {} {}", adUnit, Pos(position)));
}

void ScriptedMediationNetwork::ShowMRec(const std::string& adUnit) { core_->Record("ShowMRec " + adUnit); }

void ScriptedMediationNetwork::HideMRec(const std::string& adUnit) { core_->Record("HideMRec " + adUnit); }

void ScriptedMediationNetwork::UpdateMRecPosition(const std::string& adUnit, MediationScreenPosition position) {
  core_->Record(fmt::format("UpdateMRecPosition {} {}", adUnit, Pos(position)));
}

// Neither this call nor FireLoaded makes the unit ready. A test that plays a full load calls
// SetReady as well as FireLoaded, or the ready query keeps answering false.
void ScriptedMediationNetwork::LoadInterstitial(const std::string& adUnit) {
  core_->Record("LoadInterstitial " + adUnit);
}
bool ScriptedMediationNetwork::IsInterstitialReady(const std::string& adUnit) {
  return AskReady(MediationAdFormat::Interstitial, "IsInterstitialReady", adUnit);
}
void ScriptedMediationNetwork::ShowInterstitial(const std::string& adUnit) {
  Shown(MediationAdFormat::Interstitial, "ShowInterstitial", adUnit);
}
void ScriptedMediationNetwork::LoadRewardedAd(const std::string& adUnit) { core_->Record("LoadRewardedAd " + adUnit); }
bool ScriptedMediationNetwork::IsRewardedAdReady(const std::string& adUnit) {
  return AskReady(MediationAdFormat::Rewarded, "IsRewardedAdReady", adUnit);
}
// No reward or display event follows by itself; the test fires them in the order it wants to try.
void ScriptedMediationNetwork::ShowRewardedAd(const std::string& adUnit) {
  Shown(MediationAdFormat::Rewarded, "ShowRewardedAd", adUnit);
}
void ScriptedMediationNetwork::LoadAppOpenAd(const std::string& adUnit) { core_->Record("LoadAppOpenAd " + adUnit); }
bool ScriptedMediationNetwork::IsAppOpenAdReady(const std::string& adUnit) {
  return AskReady(MediationAdFormat::AppOpen, "IsAppOpenAdReady", adUnit);
}
void ScriptedMediationNetwork::ShowAppOpenAd(const std::string& adUnit) {
  Shown(MediationAdFormat::AppOpen, "ShowAppOpenAd", adUnit);
}

bool ScriptedMediationNetwork::AskReady(MediationAdFormat format, std::string_view call, const std::string& adUnit) {
  // Format and unit form the key together, so a unit set ready as an interstitial is not ready as
  // a rewarded ad.
  const bool ready = ready_.count({format, adUnit}) > 0;
  // The answer is written with the question, as in "IsRewardedAdReady u1 -> false", so the record
  // also shows why a caller did not go on to show.
  core_->Record(fmt::format("{} {} -> {}", call, adUnit, ready));
  return ready;
}

// Readiness is not required: showing a unit that is not ready is recorded just the same, and the
// erase then does nothing. After a show the query answers false until SetReady is called again.
void ScriptedMediationNetwork::Shown(MediationAdFormat format, std::string_view call, const std::string& adUnit) {
  core_->Record(fmt::format("{} {}", call, adUnit));
  ready_.erase({format, adUnit});
}

// Takes effect at once, unlike the Fire methods, which wait for the main loop. Setting the same
// value twice changes nothing, as ready_ is a set.
void ScriptedMediationNetwork::SetReady(MediationAdFormat format, const std::string& adUnit, bool ready) {
  if (ready)
    ready_.insert({format, adUnit});
  else
    ready_.erase({format, adUnit});
}

void ScriptedMediationNetwork::FireStarted(MediationSdkConfiguration configuration) {
  core_->channel.Deliver("started", [this, configuration] {
    // Set inside the delivery and before the event: IsInitialized() stays false until the main
    // loop gets here, and handlers of `started` already see true.
    initialized_ = true;
    started.Fire(configuration);
  });
}

// Shared body of the notifications that carry a unit and an ad info. `event` is a pointer to a
// member of MediationAdEvents: EventsOf(format) picks the format's set of events, and `event`
// picks one within it.
void ScriptedMediationNetwork::FireInfo(MediationAdFormat format, AdInfoEvent MediationAdEvents::*event,
                                        std::string_view name, const std::string& adUnit, MediationAdInfo info) {
  // Completed before both uses, so the logged description and the handlers see the same info.
  info = WithUnit(std::move(info), adUnit);
  core_->channel.Deliver(fmt::format("{}.{} {}", MediationAdFormatName(format), name, Describe(info)),
                         [this, format, event, adUnit, info] { (EventsOf(format).*event).Fire(adUnit, info); });
}

void ScriptedMediationNetwork::FireLoaded(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info) {
  FireInfo(format, &MediationAdEvents::loaded, "loaded", adUnit, std::move(info));
}

void ScriptedMediationNetwork::FireDisplayed(MediationAdFormat format, const std::string& adUnit,
                                             MediationAdInfo info) {
  FireInfo(format, &MediationAdEvents::displayed, "displayed", adUnit, std::move(info));
}

// Does not touch ready_: the show has already used the ad up, and the next one is ready when the
// test says so.
void ScriptedMediationNetwork::FireHidden(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info) {
  FireInfo(format, &MediationAdEvents::hidden, "hidden", adUnit, std::move(info));
}

void ScriptedMediationNetwork::FireClicked(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info) {
  FireInfo(format, &MediationAdEvents::clicked, "clicked", adUnit, std::move(info));
}

void ScriptedMediationNetwork::FireRevenuePaid(MediationAdFormat format, const std::string& adUnit,
                                               MediationAdInfo info) {
  FireInfo(format, &MediationAdEvents::revenuePaid, "revenuePaid", adUnit, std::move(info));
}

// Cannot go through FireInfo, because this event carries an error in place of an ad info. With no
// info to describe, the unit is written into the line directly.
void ScriptedMediationNetwork::FireLoadFailed(MediationAdFormat format, const std::string& adUnit,
                                              MediationErrorInfo error) {
  core_->channel.Deliver(fmt::format("{}.loadFailed {} {}", MediationAdFormatName(format), adUnit, Describe(error)),
                         [this, format, adUnit, error] { EventsOf(format).loadFailed.Fire(adUnit, error); });
}

void ScriptedMediationNetwork::FireDisplayFailed(MediationAdFormat format, const std::string& adUnit,
                                                 MediationErrorInfo error, MediationAdInfo info) {
  // The completed info goes to the handlers alone; the line names the unit and the error.
  info = WithUnit(std::move(info), adUnit);
  core_->channel.Deliver(
      fmt::format("{}.displayFailed {} {}", MediationAdFormatName(format), adUnit, Describe(error)),
      [this, format, adUnit, error, info] { EventsOf(format).displayFailed.Fire(adUnit, error, info); });
}

// Takes no format, because rewardReceived is an event of the network itself and not of a format's
// set. That is why the line spells out its "rewarded" prefix.
void ScriptedMediationNetwork::FireRewardReceived(const std::string& adUnit, MediationReward reward,
                                                  MediationAdInfo info) {
  info = WithUnit(std::move(info), adUnit);
  core_->channel.Deliver(fmt::format("rewarded.rewardReceived {} {} {}", adUnit, reward.label, reward.amount),
                         [this, adUnit, reward, info] { rewardReceived.Fire(adUnit, reward, info); });
}

}  // namespace services
