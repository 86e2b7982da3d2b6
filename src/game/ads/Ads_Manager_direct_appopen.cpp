// The direct network's three app-open slots: guarded and unguarded loads, the load's
// completion with the first-open rule and the ad's six event handlers, the show, release and
// availability (held, showable, not past its expiry in local time). The slots differ only in
// their members, told by one table. Depends on the direct network, the clock, the remote
// switches AdAppopen and FirstAppOpen(2, 3), reachability and the memory gate.
#include "game/ads/Ads_Manager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

// Runs three app-open slots through one set of slot functions, with a table of member pointers
// saying which fields, unit id and virtual methods belong to which slot. A guarded load passes its
// checks, marks the slot as loading and asks the network; the completion clears that mark, stores
// the ad with its expiry and subscribes the handlers. A show marks the slot as up until the ad
// closes or fails, and loads for that slot are turned away meanwhile. A close asks for the next
// ad, so a slot refills itself after each completed show.
struct Ads_Manager::AppOpenSlot {
  std::size_t index;
  std::shared_ptr<services::DirectAppOpenAd> Ads_Manager::*ad;
  const engine::TimeSpan Ads_Manager::*timeout;
  engine::DateTime Ads_Manager::*expireTime;
  std::string AdmobId::*adUnit;
  bool* firstOpen;
  bool RemoteConfigurationSetting::*firstAppOpen;
  void (Ads_Manager::*load)();  // the slot's guarded load (virtual)
  void (Ads_Manager::*show)();  // the slot's show (virtual)
};

// The index is not checked, so callers must pass 0, 1 or 2. The table is a function-local static,
// so the returned reference stays valid for the rest of the run; the load completion relies on
// this when it captures the slot by reference.
const Ads_Manager::AppOpenSlot& Ads_Manager::SlotAt(std::size_t index) {
  using M = Ads_Manager;
  // Each row's first number must equal its position, because it also picks the slot's entry in
  // appOpenLoading_ and appOpenUp_. A swapped pair would make one slot's load block another's.
  static const AppOpenSlot kSlots[] = {
      {0, &M::appOpenAd, &M::APPOPEN_TIMEOUT, &M::appOpenExpireTime, &AdmobId::ADMOB_AppOpen_AD_ID, &M::firstOpen,
       &RemoteConfigurationSetting::FirstAppOpen, &M::LoadAdmobAppOpenAd, &M::ShowAdmobAppOpenAd},
      {1, &M::appOpenAd2, &M::APPOPEN_TIMEOUT2, &M::appOpenExpireTime2, &AdmobId::ADMOB_AppOpen_AD_ID2, &M::firstOpen2,
       &RemoteConfigurationSetting::FirstAppOpen2, &M::LoadAdmobAppOpenAd2, &M::ShowAdmobAppOpenAd2},
      {2, &M::appOpenAd3, &M::APPOPEN_TIMEOUT3, &M::appOpenExpireTime3, &AdmobId::ADMOB_AppOpen_AD_ID3, &M::firstOpen3,
       &RemoteConfigurationSetting::FirstAppOpen3, &M::LoadAdmobAppOpenAd3, &M::ShowAdmobAppOpenAd3},
  };
  return kSlots[index];
}

void Ads_Manager::LoadAdmobAppOpenAd() { LoadSlot(SlotAt(0)); }
void Ads_Manager::LoadAdmobAppOpenAd2() { LoadSlot(SlotAt(1)); }
void Ads_Manager::LoadAdmobAppOpenAd3() { LoadSlot(SlotAt(2)); }
// The three variants taking an ID skip the start-up, no-ads, reachability and switch tests of the
// guarded loads; only the loading and on-screen marks still stop them.
void Ads_Manager::LoadAdmobOpenAd(const std::string& ID) { LoadSlotAd(SlotAt(0), ID); }
void Ads_Manager::LoadAdmobOpenAd2(const std::string& ID) { LoadSlotAd(SlotAt(1), ID); }
void Ads_Manager::LoadAdmobOpenAd3(const std::string& ID) { LoadSlotAd(SlotAt(2), ID); }
void Ads_Manager::DestroyAppOpenAd() { DestroySlot(SlotAt(0)); }
void Ads_Manager::DestroyAppOpenAd2() { DestroySlot(SlotAt(1)); }
void Ads_Manager::DestroyAppOpenAd3() { DestroySlot(SlotAt(2)); }
void Ads_Manager::ShowAdmobAppOpenAd() { ShowSlot(SlotAt(0)); }
void Ads_Manager::ShowAdmobAppOpenAd2() { ShowSlot(SlotAt(1)); }
void Ads_Manager::ShowAdmobAppOpenAd3() { ShowSlot(SlotAt(2)); }
bool Ads_Manager::IsAppOpenAdAvailable() const { return SlotAvailable(SlotAt(0)); }
bool Ads_Manager::IsAppOpenAd2Available() const { return SlotAvailable(SlotAt(1)); }
bool Ads_Manager::IsAppOpenAd3Available() const { return SlotAvailable(SlotAt(2)); }

bool Ads_Manager::SlotAvailable(const AppOpenSlot& slot) const {
  const auto& ad = this->*slot.ad;
  // The comparison is strict: with a timeout of four hours, an ad loaded at 10:00 counts as
  // available at 13:59 and no longer at 14:00.
  return ad && ad->CanShowAd() && engine().clock().LocalNow() < this->*slot.expireTime;
}

void Ads_Manager::LoadSlot(const AppOpenSlot& slot) {
  if (!isAdmobInitialized || SlotAvailable(slot) || adsStatus == AdType::NoAds) return;
  // A load in flight answers for this request too; an ad on screen reloads when it closes.
  if (appOpenLoading_[slot.index] || appOpenUp_[slot.index]) return;
  if (!IsDirectOnline() || !RemoteSwitch(&RemoteConfigurationSetting::AdAppopen)) return;
  Log("GG >> Admob: AppOpen Ad : LoadRequest");
  LoadSlotAd(slot, ADMOB_ID.*slot.adUnit);
}

void Ads_Manager::LoadSlotAd(const AppOpenSlot& slot, const std::string& ID) {
  // Repeated from LoadSlot because the ID variants arrive here directly. Without it, such a call
  // could destroy an ad that is on screen.
  if (appOpenLoading_[slot.index] || appOpenUp_[slot.index]) return;
  if (this->*slot.ad) DestroySlot(slot);
  // Set before the request, so that a completion running inside the call could still clear it; set
  // afterwards, the mark would stay up and block the slot's later loads.
  appOpenLoading_[slot.index] = true;
  Direct().LoadAppOpen(ID, CreateAdRequest(),
                       [self = engine::Ref<Ads_Manager>(this), &slot](std::shared_ptr<services::DirectAppOpenAd> ad,
                                                                      const std::optional<services::DirectLoadAdError>& error) {
                         if (self) self->OnSlotLoaded(slot, std::move(ad), error);
                       });
}

void Ads_Manager::OnSlotLoaded(const AppOpenSlot& slot, std::shared_ptr<services::DirectAppOpenAd> ad,
                               const std::optional<services::DirectLoadAdError>& error) {
  // Cleared ahead of both failure exits, so a failed load leaves the slot empty but free to be
  // asked again. No retry is scheduled here.
  appOpenLoading_[slot.index] = false;
  if (error) {
    Log("GG >> Admob: AppOpen Ad : failed to load with error: " + error->message);
    return;
  }
  if (!ad) {
    Log("GG >> Admob: AppOpen Ad : failed to load : ");
    return;
  }
  Log("GG >> Admob: AppOpen Ad : loaded. Please background the app and return.");
  // The move leaves the parameter null, so the handlers below are attached through the stored
  // member.
  this->*slot.ad = std::move(ad);
  this->*slot.expireTime = engine().clock().LocalNow() + this->*slot.timeout;

  services::DirectAppOpenAd& held = *(this->*slot.ad);
  const std::size_t i = slot.index;
  held.fullScreenContentOpened.Subscribe([this] { Log("GG >> Admob: AppOpen Ad : opened : "); }, Token());
  held.fullScreenContentClosed.Subscribe(
      [this, i, load = slot.load] {
        // Must come before the load, which returns at once while the slot is marked as up.
        appOpenUp_[i] = false;
        Log("GG >> Admob: AppOpen Ad : closed : ");
        (this->*load)();
      },
      Token());
  held.impressionRecorded.Subscribe([this] { Log("GG >> Admob: App open ad recorded an impression : "); }, Token());
  held.clicked.Subscribe([this] { Log("GG >> Admob: App open ad recorded a click : "); }, Token());
  held.fullScreenContentFailed.Subscribe(
      [this, i](const services::DirectAdError& e) {
        // A failed show frees the slot but, unlike a close, requests no new ad.
        appOpenUp_[i] = false;
        Log("GG >> Admob: App open ad failed to show with error: " + e.message);
      },
      Token());
  held.paid.Subscribe(
      [this](const services::DirectAdValue& value) { LogPaid("App open ad received a paid event.", value); }, Token());

  // Runs last because the show needs the ad and its expiry in place. The flag is used up by the
  // first successful load even when the switch is off, so turning the switch on later does not
  // bring this show back.
  if (*slot.firstOpen) {
    *slot.firstOpen = false;
    Log("FirstOpen AppOpen Ad");
    if (RemoteSwitch(slot.firstAppOpen)) (this->*slot.show)();
  }
}

void Ads_Manager::ShowSlot(const AppOpenSlot& slot) {
  if (!isAdmobInitialized || adsStatus == AdType::NoAds) return;
  if (!IsDirectOnline() || !RemoteSwitch(&RemoteConfigurationSetting::AdAppopen)) return;
  Log("GG >> Admob: AppOpen Ad:ShowCall");
  if (SlotAvailable(slot)) {
    Log("GG >> Admob: AppOpen Ad:WillDisplay");
    // Raised before Show so that a failure reported during the call can lower it again.
    appOpenUp_[slot.index] = true;
    (this->*slot.ad)->Show();
    return;
  }
  // The load started here does not remember that a show was wanted: its ad waits for the next show
  // call, unless the first-open rule displays it.
  Log("GG >> Admob: AppOpen Ad: No Ad Loaded");
  (this->*slot.load)();
}

void Ads_Manager::DestroySlot(const AppOpenSlot& slot) {
  auto& ad = this->*slot.ad;
  if (!ad) return;
  ad->Destroy();
  ad.reset();
}
