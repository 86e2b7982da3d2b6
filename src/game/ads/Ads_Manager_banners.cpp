// The mediation network's banners (slots 1 and 2) and medium rectangle: set-up with their
// handlers, creation with position and shape, the loaded flags, show, hide and move. The network
// sends every banner ad unit's notifications to one set of handlers, and these do not look at
// the ad unit, so with both slots set up each banner notification runs both slots' handlers
// (and slot 1's revenue handler reports every banner). Depends on the mediation network, the
// remote switches and reachability.
#include <functional>
#include <string>

#include "game/ads/Ads_Manager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {
constexpr const char* kAdaptiveKey = "adaptive_banner";
// Used only when the adaptive shape is off: an adaptive banner is never given a width here.
constexpr float kBannerWidth = 300.f;
constexpr services::MediationColor kOpaqueBlack{0.f, 0.f, 0.f, 1.f};
// The top of the range PositionNumber accepts. It holds only while BottomRight is the enum's
// highest value and the numbering runs from 0 without gaps.
constexpr int kLastPosition = static_cast<int>(MediationScreenPosition::BottomRight);
}  // namespace

using Remote = RemoteConfigurationSetting;

// ---------------------------------------------------------------------------------------
// Shared by the mediation formats

bool Ads_Manager::MediationReachable() const {
  return engine().device().InternetReachability() != engine::NetworkReachability::NotReachable;
}

// Both ends are included: with a last position of 8, 0 and 8 pass, while -1 and 9 are logged and
// give an empty result. The test comes before the cast, so callers never pass the network a value
// outside the enum.
std::optional<MediationScreenPosition> Ads_Manager::PositionNumber(int pos, std::string_view op) const {
  if (pos >= 0 && pos <= kLastPosition) return static_cast<MediationScreenPosition>(pos);
  engine().log().Error("Ads_Manager." + std::string(op) + ": position " + std::to_string(pos) +
                       " is not a screen position (0 to " + std::to_string(kLastPosition) + ")");
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Banner slot 1

void Ads_Manager::InitializeSmallBanner() {
  // Start-up can run again after a later fetch. A second round of subscriptions would run each
  // handler twice per notification and report the same revenue twice.
  if (!subscribed_.banner) {
    subscribed_.banner = true;
    services::MediationAdEvents& events = Mediation().banner;
    events.loaded.Subscribe(std::bind_front(&Ads_Manager::OnBannerAdLoadedEvent, this), Token());
    events.loadFailed.Subscribe(std::bind_front(&Ads_Manager::OnBannerAdFailedEvent, this), Token());
    events.clicked.Subscribe(std::bind_front(&Ads_Manager::OnBannerAdClickedEvent, this), Token());
    // Covers every banner ad unit, slot 2's too.
    events.revenuePaid.Subscribe(std::bind_front(&Ads_Manager::OnAdRevenuePaidEvent, this), Token());
  }
  // Outside the guard, so each call asks for the banner again. It comes after the subscriptions,
  // so the handlers are in place before the first load result can arrive.
  LoadSmallBanner();
}

void Ads_Manager::LoadSmallBanner() {
  if (!RemoteSwitch(&Remote::AdBanner)) return;
  Log("Initialized Banner");
  services::MediationNetwork& network = Mediation();
  // The adaptive shape ignores _BannerPosition and goes to the top centre on opaque black; the
  // ordinary one uses the scene's position and a fixed width. In both, the banner is created first
  // because the later calls refer to it by its ad unit.
  if (RemoteSwitch(&Remote::AdBannerAdaptive)) {
    network.CreateBanner(LovinBanner, MediationScreenPosition::TopCenter);
    network.SetBannerExtraParameter(LovinBanner, kAdaptiveKey, "true");
    network.SetBannerBackgroundColor(LovinBanner, kOpaqueBlack);
  } else {
    network.CreateBanner(LovinBanner, _BannerPosition);
    network.SetBannerExtraParameter(LovinBanner, kAdaptiveKey, "false");
    network.SetBannerWidth(LovinBanner, kBannerWidth);
  }
}

void Ads_Manager::ShowSmallBanner() {
  // isBannerShowing means loaded, not visible, and hiding leaves it set, so a hidden banner can be
  // shown again without a new load. A request that fails a test is dropped, not kept for later.
  if (!MediationReachable() || !RemoteSwitch(&Remote::AdBanner) || !isBannerShowing) return;
  Mediation().ShowBanner(LovinBanner);
  Log("Show Banner");
}

void Ads_Manager::HideSmallBanner() {
  Mediation().HideBanner(LovinBanner);
  Log("Hide Banner");
}

void Ads_Manager::ResetBannerPos(int pos) {
  // An adaptive banner stays at the top centre, so moves are ignored while that switch is on.
  if (RemoteSwitch(&Remote::AdBannerAdaptive)) return;
  const std::optional<MediationScreenPosition> position = PositionNumber(pos, "ResetBannerPos");
  if (!position) return;
  Log("Show Banner on New Position");
  services::MediationNetwork& network = Mediation();
  // Ending with a show means that a move also brings a hidden banner back on screen. The new place
  // is not stored in _BannerPosition, so a later LoadSmallBanner starts from the scene's position
  // again.
  network.HideBanner(LovinBanner);
  network.UpdateBannerPosition(LovinBanner, *position);
  network.ShowBanner(LovinBanner);
}

void Ads_Manager::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
  Log("Banner ad loaded");
  // Must be set before the call below, because ShowSmallBanner returns at once while it is false.
  isBannerShowing = true;
  if (isShowBanner) ShowSmallBanner();
}

void Ads_Manager::OnBannerAdFailedEvent(const std::string&, const AdError& errorInfo) {
  Log("Banner ad failed to load with error code: " + services::MediationErrorCodeName(errorInfo.code));
  // Blocks ShowSmallBanner until a later load succeeds; no new load is asked for here.
  isBannerShowing = false;
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {
  Log("Banner ad clicked");
  // A click usually takes the player out of the app. OnApplicationFocus uses up this flag on the
  // return and skips one app-open ad.
  OppenApp_Not_Shown = true;
}

// ---------------------------------------------------------------------------------------
// Banner slot 2 (never in the adaptive shape)

void Ads_Manager::InitializeSmallBanner2() {
  // Slot 2 adds no revenue handler: slot 1's already receives its impressions, and another would
  // report them twice.
  if (!subscribed_.banner2) {
    subscribed_.banner2 = true;
    services::MediationAdEvents& events = Mediation().banner;
    events.loaded.Subscribe(std::bind_front(&Ads_Manager::OnBannerAdLoadedEvent2, this), Token());
    events.loadFailed.Subscribe(std::bind_front(&Ads_Manager::OnBannerAdFailedEvent2, this), Token());
    events.clicked.Subscribe(std::bind_front(&Ads_Manager::OnBannerAdClickedEvent2, this), Token());
  }
  LoadSmallBanner2();
}

void Ads_Manager::LoadSmallBanner2() {
  if (!RemoteSwitch(&Remote::AdBanner2) || RemoteSwitch(&Remote::AdBannerAdaptive)) return;
  Log("Initialized Banner2");
  services::MediationNetwork& network = Mediation();
  network.CreateBanner(LovinBanner2, _BannerPosition2);
  network.SetBannerExtraParameter(LovinBanner2, kAdaptiveKey, "false");
  network.SetBannerWidth(LovinBanner2, kBannerWidth);
}

void Ads_Manager::ShowSmallBanner2() {
  // The switches are read at every call, so a slot created earlier is no longer shown once the
  // adaptive shape is turned on.
  if (!MediationReachable() || !isBanner2Showing || !RemoteSwitch(&Remote::AdBanner2) ||
      RemoteSwitch(&Remote::AdBannerAdaptive))
    return;
  Mediation().ShowBanner(LovinBanner2);
  Log("Show Banner2");
}

void Ads_Manager::HideSmallBanner2() {
  Mediation().HideBanner(LovinBanner2);
  Log("Hide Banner2");
}

void Ads_Manager::ResetBanner2Pos(int pos) {
  // The same conditions as ShowSmallBanner2, since the move ends with a show. They come before the
  // position check, so a bad number is logged only when they all hold.
  if (!MediationReachable() || !isBanner2Showing || !RemoteSwitch(&Remote::AdBanner2) ||
      RemoteSwitch(&Remote::AdBannerAdaptive))
    return;
  const std::optional<MediationScreenPosition> position = PositionNumber(pos, "ResetBanner2Pos");
  if (!position) return;
  services::MediationNetwork& network = Mediation();
  network.HideBanner(LovinBanner2);
  network.UpdateBannerPosition(LovinBanner2, *position);
  network.ShowBanner(LovinBanner2);
  Log("Show Banner2 on New Position");
}

void Ads_Manager::OnBannerAdLoadedEvent2(const std::string&, const AdInfo&) {
  Log("Banner ad loaded");
  isBanner2Showing = true;
  if (isShowBanner) ShowSmallBanner2();
}

void Ads_Manager::OnBannerAdFailedEvent2(const std::string&, const AdError& errorInfo) {
  Log("Banner ad failed to load with error code: " + services::MediationErrorCodeName(errorInfo.code));
  isBanner2Showing = false;
}

void Ads_Manager::OnBannerAdClickedEvent2(const std::string&, const AdInfo&) {
  Log("Banner ad clicked");
  // Slot 1's click handler sets the same flag; setting it twice still skips only one app-open ad.
  OppenApp_Not_Shown = true;
}

// ---------------------------------------------------------------------------------------
// Medium rectangle (a load never puts it on screen)

void Ads_Manager::InitializeMediumBanner() {
  if (!subscribed_.mrec) {
    subscribed_.mrec = true;
    services::MediationAdEvents& events = Mediation().mrec;
    events.loaded.Subscribe(std::bind_front(&Ads_Manager::OnMRecAdLoadedEvent, this), Token());
    events.loadFailed.Subscribe(std::bind_front(&Ads_Manager::OnMRecAdFailedEvent, this), Token());
    events.clicked.Subscribe(std::bind_front(&Ads_Manager::OnMRecAdClickedEvent, this), Token());
    // The rectangle has its own set of events, so the banner's revenue subscription does not cover
    // it.
    events.revenuePaid.Subscribe(std::bind_front(&Ads_Manager::OnAdRevenuePaidEvent, this), Token());
  }
  LoadMediumBanner();
}

void Ads_Manager::LoadMediumBanner() {
  if (!RemoteSwitch(&Remote::AdMrec)) return;
  Log("Initial MRec AppLovin");
  Mediation().CreateMRec(LovinMRec, _MRecPosition);
}

void Ads_Manager::ShowMediumBanner() {
  // The tests are made here, and the show itself is left to ResetMediumBannerPos. Passing
  // _MRecPosition puts the rectangle back at the scene's place, even if an earlier call moved it
  // elsewhere.
  if (!MediationReachable() || !RemoteSwitch(&Remote::AdMrec) || !isMRecShowing) return;
  Log("Show MRec AppLovin");
  ResetMediumBannerPos(static_cast<int>(_MRecPosition));
}

void Ads_Manager::ResetMediumBannerPos(int pos) {
  const std::optional<MediationScreenPosition> position = PositionNumber(pos, "ResetMediumBannerPos");
  if (!position) return;
  services::MediationNetwork& network = Mediation();
  network.HideMRec(LovinMRec);
  network.UpdateMRecPosition(LovinMRec, *position);
  network.ShowMRec(LovinMRec);
  Log("Show MRec on New Position");
}

void Ads_Manager::HideMediumBanner() {
  Log("Hide MRec AppLovin");
  Mediation().HideMRec(LovinMRec);
}

void Ads_Manager::OnMRecAdLoadedEvent(const std::string&, const AdInfo&) {
  Log("MRec ad loaded");
  // Only allows a later ShowMediumBanner to pass its test.
  isMRecShowing = true;
}

void Ads_Manager::OnMRecAdFailedEvent(const std::string&, const AdError& errorInfo) {
  Log("MRec ad failed to load with error code: " + services::MediationErrorCodeName(errorInfo.code));
  isMRecShowing = false;
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {
  Log("MRec ad clicked");
  OppenApp_Not_Shown = true;
}
