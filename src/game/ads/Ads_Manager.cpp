// The ad manager's own life: the shared fields and their reset, the creation step (never-sleep,
// single instance, device-memory gate, direct banner size and position), the first frame, the
// disable step, and the helpers every concern shares. Depends on the engine's device and log,
// the build settings and the ad services.
#include "game/ads/Ads_Manager.h"

#include "game/LongLived.h"
#include "game/ads/AdAccount.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceSet.h"

// Takes the manager from creation to disabling and holds the helpers its other operations lean on.
// Awake decides which copy is kept, loads the account values for that one, then sets the memory
// gate and the direct banner's size and position. Start clears a shared flag and checks the remote
// link early. The ad statuses, times and first-open flags are static, so they belong to the class
// and not to one object, and ResetShared is what returns them to the values given here.
engine::Ref<Ads_Manager> Ads_Manager::instance;
bool Ads_Manager::OppenApp_Not_Shown = false;
Ads_Manager::RewardUserDelegate Ads_Manager::NotifyReward;
engine::DateTime Ads_Manager::TimeForAppOpenAds = engine::DateTime::MinValue();
engine::DateTime Ads_Manager::TimeForInterAds = engine::DateTime::MinValue();
bool Ads_Manager::firstOpen = true;
bool Ads_Manager::firstOpen2 = true;
bool Ads_Manager::firstOpen3 = true;
AdType Ads_Manager::adsStatus = AdType::NoAds;
AdLoadingStatus Ads_Manager::smallBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
bool Ads_Manager::isSmallBannerLoaded = false;

namespace {
constexpr int kAdsMemoryThresholdMB = 1024;
}  // namespace

// Repeats the starting values of the definitions above by hand. A new static field needs a line in
// both places, or its old value survives a reset.
void Ads_Manager::ResetShared() {
  instance = nullptr;
  OppenApp_Not_Shown = false;
  NotifyReward = nullptr;
  TimeForAppOpenAds = engine::DateTime::MinValue();
  TimeForInterAds = engine::DateTime::MinValue();
  firstOpen = true;
  firstOpen2 = true;
  firstOpen3 = true;
  adsStatus = AdType::NoAds;
  smallBannerStatus = AdLoadingStatus::NotLoaded;
  iAdStatus = AdLoadingStatus::NotLoaded;
  isSmallBannerLoaded = false;
}

// ---------------------------------------------------------------------------------------
// Engine callbacks

void Ads_Manager::Awake() {
  engine().device().SetSleepTimeout(engine::Device::kNeverSleep);
  // A later copy still runs the rest of the step: the gate gives the same answer.
  if (long_lived::KeepFirst(*this, instance)) TakeAccountSettings();
  ApplyMemoryGate();
  // With the adaptive size this already asks the direct network for a measurement, so the ad
  // services must be reachable when the manager is created.
  ChooseDirectBanner();
}

void Ads_Manager::Start() {
  // KeepFirst's destruction only takes effect at the end of the frame, so a rejected copy can
  // still get this far.
  if (sceneObject().IsDestroyRequested()) return;  // a later copy leaves the first one's state alone
  OppenApp_Not_Shown = false;
  (void)RemoteOrReport();  // a missing link is reported once, early
}

void Ads_Manager::OnDisable() {
  DestroyBannerAd();
  smallBannerStatus = AdLoadingStatus::NotLoaded;
  isSmallBannerLoaded = false;
}

// ---------------------------------------------------------------------------------------
// Creation

void Ads_Manager::TakeAccountSettings() {
  // Runs only when KeepFirst has accepted this object, so a rejected copy does not log the same
  // setting problems again.
  std::vector<std::string> problems;
  AdAccount account = AdAccount::Read(engine().settings(), problems);
  // Problems are logged but do not stop creation: the setting concerned arrives as an empty string
  // and is stored as such below.
  for (const std::string& p : problems) engine().log().Error(p);
  MaxSdkKey = std::move(account.maxSdkKey);
  LovinBanner = std::move(account.lovinBanner);
  LovinBanner2 = std::move(account.lovinBanner2);
  LovinMRec = std::move(account.lovinMRec);
  LovinInterstitial = std::move(account.lovinInterstitial);
  LovinRewarded = std::move(account.lovinRewarded);
  LovinAppOpen = std::move(account.lovinAppOpen);
  ADMOB_ID = std::move(account.admob);
}

void Ads_Manager::ApplyMemoryGate() {
  // The comparison is strict: a device reporting exactly 1024 MB gets NoAds, one reporting 1025
  // gets Ads.
  if (engine().device().SystemMemorySizeMB() > kAdsMemoryThresholdMB) {
    Log("GG >> System Memory is greater than 1024, Showing Ads");
    adsStatus = AdType::Ads;
  } else {
    Log("GG >> System Memory is less than or equal to 1024, Not Showing Ads");
    adsStatus = AdType::NoAds;
  }
}

void Ads_Manager::ChooseDirectBanner() {
  switch (_AdmobBannerSize) {
    case BannerSize::Small: bannerSize = services::DirectAdSize::Banner(); break;
    case BannerSize::Smart: bannerSize = services::DirectAdSize::SmartBanner(); break;
    case BannerSize::LeaderBoard: bannerSize = services::DirectAdSize::Leaderboard(); break;
    case BannerSize::Adaptive:
      // Computed once, for the orientation at creation.
      bannerSize = Direct().AnchoredAdaptiveBannerSize(services::DirectAdSize::kFullWidth);
      break;
  }
  // A value that maps to no position leaves AdmobBannerPos as it was.
  if (auto pos = DirectPositionOf(_AdmobBannerPos)) AdmobBannerPos = *pos;
}

std::optional<services::DirectAdPosition> Ads_Manager::DirectPositionOf(BannerPos pos) {
  using P = services::DirectAdPosition;
  // Without a default case, compilers can warn when BannerPos gains a value not handled here. A
  // number outside the enumeration drops through to nullopt.
  switch (pos) {
    case BannerPos::Top: return P::Top;
    case BannerPos::TopLeft: return P::TopLeft;
    case BannerPos::TopRight: return P::TopRight;
    case BannerPos::Bottom: return P::Bottom;
    case BannerPos::BottomLeft: return P::BottomLeft;
    case BannerPos::BottomRight: return P::BottomRight;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Shared helpers

const RemoteConfigurationSetting* Ads_Manager::RemoteOrReport() {
  if (const RemoteConfigurationSetting* remote = remoteSetting.Get()) return remote;
  // Only the first failed lookup is logged; later ones return null quietly, so frequent switch
  // queries do not flood the log.
  if (!reportedNoRemoteSetting_) {
    reportedNoRemoteSetting_ = true;
    engine().log().Error("Ads_Manager on '" + sceneObject().Path() +
                         "': remoteSetting is not set; every remote switch counts as off");
  }
  return nullptr;
}

// The member pointer lets one helper serve any bool switch of the settings. The null test comes
// first, so a missing link reads as false and is not dereferenced.
bool Ads_Manager::RemoteSwitch(bool RemoteConfigurationSetting::*key) {
  const RemoteConfigurationSetting* remote = RemoteOrReport();
  return remote && remote->*key;
}

void Ads_Manager::Log(std::string_view line) const { engine().log().Info(line); }

services::MediationNetwork& Ads_Manager::Mediation() const { return services::ServicesOf(engine()).mediation(); }

services::DirectNetwork& Ads_Manager::Direct() const { return services::ServicesOf(engine()).direct(); }
