// The remote switches: the key table, the start-up sequence (services layer, subscribe, fetch)
// and the fetch-completed handler that copies the keys and starts both ad networks. Depends on
// the services initialiser, the remote-configuration client and the ad manager.
#include "game/remoteconfig/RemoteConfigurationSetting.h"

#include <exception>
#include <string>
#include <string_view>

#include "game/LongLived.h"
#include "game/ads/Ads_Manager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ServiceSet.h"

// Awake settles which copy lives, and Start launches the StartUp task, which publishes `instance`,
// waits for the services layer, subscribes and then requests the fetch. The response comes back to
// OnRemoteConfigFetched, which refreshes the switch fields through kKeys before it touches the ad
// manager, because the manager's three flags are taken from those fields. `kept_` and `instance`
// are separate links: the first is settled at creation, the second is set only once the start-up
// runs and is the one other classes read.
engine::Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::instance;
engine::Ref<RemoteConfigurationSetting> RemoteConfigurationSetting::kept_;

namespace {

using R = RemoteConfigurationSetting;
using K = RemoteConfigKeyType;

// The type in a row must match the pointer that is filled, because readers dereference the one the
// type selects without a null test. A Bool row leaves floatField at its null default; a Float row
// has to pass nullptr for boolField first.
constexpr RemoteConfigKey kKeys[] = {
    {"AdmobIntertital", K::Bool, &R::AdmobIntertital},
    {"AdmobBanner", K::Bool, &R::AdmobBanner},
    {"AdmobAppOpen", K::Bool, &R::AdmobAppOpen},
    {"AdBanner", K::Bool, &R::AdBanner},
    {"AdBannerAdaptive", K::Bool, &R::AdBannerAdaptive},
    {"AdBanner2", K::Bool, &R::AdBanner2},
    {"AdMrec", K::Bool, &R::AdMrec},
    {"AdInter", K::Bool, &R::AdInter},
    {"AdAppopen", K::Bool, &R::AdAppopen},
    {"InGameAppOpen", K::Bool, &R::InGameAppOpen},
    {"FirstAppOpen", K::Bool, &R::FirstAppOpen},
    {"FirstMenuAd", K::Bool, &R::FirstMenuAd},
    {"FirstMenuAdAdmob", K::Bool, &R::FirstMenuAdAdmob},
    {"SecondMenuAd", K::Bool, &R::SecondMenuAd},
    {"SecondMenuAdAdmob", K::Bool, &R::SecondMenuAdAdmob},
    {"thirdMenuAd", K::Bool, &R::thirdMenuAd},
    {"thirdMenuAdAdmob", K::Bool, &R::thirdMenuAdAdmob},
    {"FourthMenuAd", K::Bool, &R::FourthMenuAd},
    {"FourthMenuAdAdmob", K::Bool, &R::FourthMenuAdAdmob},
    {"FiveMenuAd", K::Bool, &R::FiveMenuAd},
    {"FiveMenuAdAdmob", K::Bool, &R::FiveMenuAdAdmob},
    {"FirstAppOpen2", K::Bool, &R::FirstAppOpen2},
    {"InGameAppOpen2", K::Bool, &R::InGameAppOpen2},
    {"AppOpenAd2", K::Bool, &R::AppOpenAd2},
    {"inGameAD", K::Float, nullptr, &R::inGameAD},
    {"isSkipLevel", K::Bool, &R::isSkipLevel},
    {"IsPanelAdThree", K::Bool, &R::IsPanelAdThree},
    {"IsOtherAds", K::Bool, &R::IsOtherAds},
    {"IsAdText", K::Bool, &R::IsAdText},
    {"IsExitAds", K::Bool, &R::IsExitAds},
    {"IsCompleteAds", K::Bool, &R::IsCompleteAds},
    {"IsFailAds", K::Bool, &R::IsFailAds},
    {"IsPauesAds", K::Bool, &R::IsPauesAds},
    {"GameIntroScene", K::Bool, &R::GameIntroScene},
    {"FirstGameIntroAd", K::Bool, &R::FirstGameIntroAd},
    {"SecondGameIntroAd", K::Bool, &R::SecondGameIntroAd},
    {"FirstGameIntroAdAdmob", K::Bool, &R::FirstGameIntroAdAdmob},
    {"SecondGameIntroAdAdmob", K::Bool, &R::SecondGameIntroAdAdmob},
    {"ConvMaxToAdmob", K::Bool, &R::ConvMaxToAdmob},
    {"OpenAdBeforeInter", K::Bool, &R::OpenAdBeforeInter},
    {"OpenAdBeforeInter2", K::Bool, &R::OpenAdBeforeInter2},
    {"ConvterMaxAdToAdmobAd", K::Bool, &R::ConvterMaxAdToAdmobAd},
    {"InGameAppOpen3", K::Bool, &R::InGameAppOpen3},
    {"AppOpenAd3", K::Bool, &R::AppOpenAd3},
    {"FirstAppOpen3", K::Bool, &R::FirstAppOpen3},
};

constexpr const char* kSomeKey = "someKey";
constexpr const char* kSomeKeyDefault = "defaultValue";
// The service's value is outside input: shown on one line, and no longer than this.
constexpr std::size_t kMaxShownCharacters = 200;

/// The first kMaxShownCharacters characters (UTF-8 sequences kept whole), controls escaped,
/// "..." after a cut.
std::string ShownInLog(std::string_view text) {
  std::size_t end = 0;
  std::size_t characters = 0;
  while (end < text.size()) {
    const auto lead = static_cast<unsigned char>(text[end]);
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the loop can only
    // stop on a lead byte. With 201 two-byte characters it stops at byte 400, where the 201st
    // begins; with exactly 200 it runs to the end and no "..." is added.
    if ((lead & 0xC0) != 0x80 && characters++ == kMaxShownCharacters) break;
    ++end;
  }
  std::string out;
  // Escaping comes after the cut, so the limit counts characters of the source text and the logged
  // text can be longer.
  engine::AppendEscaped(out, text.substr(0, end));
  if (end < text.size()) out += "...";
  return out;
}

}  // namespace

std::span<const RemoteConfigKey> RemoteConfigurationSetting::Keys() { return kKeys; }

void RemoteConfigurationSetting::ResetShared() {
  instance = nullptr;
  kept_ = nullptr;
}

// The result can be dropped because Start tests for a requested destruction itself.
void RemoteConfigurationSetting::Awake() { (void)long_lived::KeepFirst(*this, kept_); }

void RemoteConfigurationSetting::Start() {
  // Without this return a later copy would take over `instance` and run the whole start-up a
  // second time.
  if (sceneObject().IsDestroyRequested()) return;  // a later copy on its way out
  (void)AdsManagerOrReport();                       // a missing link is reported once, early
  StartTask(StartUp());
}

engine::FrameTask RemoteConfigurationSetting::StartUp() {
  // Set before the first wait, so readers can find the switches while the services come up. Until
  // a fetch completes they see the start values, under which IsExitAds, for example, is already
  // on.
  instance = this;
  // A failed result is logged and nothing more: the subscription and the fetch below still follow.
  OnVelmoraServicesInitialized(co_await InitializeVelmoraServices());
  services::RemoteConfigClient& client = services::ServicesOf(engine()).remoteConfig();
  // Subscribed before the fetch is requested, so that even a response delivered at once reaches
  // the handler.
  client.fetchCompleted.Subscribe([this](const services::ConfigResponse& r) { OnRemoteConfigFetched(r); }, Token());
  // A fetch that cannot be requested ends the start-up here; the engine logs the error.
  client.FetchConfigs(UserAttributes{}, AppAttributes{});
}

engine::Completion<services::ServicesInitResult> RemoteConfigurationSetting::InitializeVelmoraServices() {
  try {
    return services::ServicesOf(engine()).initializer().Initialize();
  } catch (const std::exception& e) {
    // An exception thrown by the call itself becomes an already completed failure, so StartUp has
    // one path for both kinds of failure and goes on to the fetch.
    engine::Completion<services::ServicesInitResult> failed;
    failed.Complete({false, e.what()});
    return failed;
  }
}

void RemoteConfigurationSetting::OnVelmoraServicesInitialized(const services::ServicesInitResult& result) {
  if (result.ok)
    engine().log().Info("Velmora Services initialized successfully.");
  else
    engine().log().Error("Failed to initialize Velmora Services: " + result.message);
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const services::ConfigResponse& configResponse) {
  engine::Log& log = engine().log();
  switch (configResponse.requestOrigin) {
    case services::ConfigOrigin::Remote: log.Info("Using remote configuration values."); break;
    case services::ConfigOrigin::Cached: log.Info("Using cached configuration values."); break;
    case services::ConfigOrigin::Default: log.Info("Using default configuration values."); break;
  }

  services::RemoteConfigClient& client = services::ServicesOf(engine()).remoteConfig();
  // Each key is overwritten, whatever its field held before. IsExitAds starts as true, yet turns
  // false here if the service has no such key, since the fallback passed is false and not the
  // start value.
  for (const RemoteConfigKey& key : kKeys) {
    if (key.type == RemoteConfigKeyType::Bool)
      this->*key.boolField = client.GetBool(key.name, false);
    else
      this->*key.floatField = client.GetFloat(key.name, 0.f);
  }

  // Without a manager only this block is skipped; the fields above are already up to date for
  // their other readers.
  if (Ads_Manager* manager = AdsManagerOrReport()) {
    // The three choices go in before the two Initialize calls, so both start with the fetched
    // values in place.
    manager->isAdmobBanner = AdmobBanner;
    manager->isAdmobAppOpen = AdmobAppOpen;
    manager->isAdmobInter = AdmobIntertital;
    manager->InitializeAdmob();
    manager->InitializeMaxlovin();
  }

  const std::string value = client.GetString(kSomeKey, kSomeKeyDefault);
  log.Info("Fetched value for 'someKey': " + ShownInLog(value));
}

Ads_Manager* RemoteConfigurationSetting::AdsManagerOrReport() {
  if (Ads_Manager* m = adsManager.Get()) return m;
  // Start and each completed fetch come through here; the flag belongs to the instance and holds
  // the error to one line for its lifetime.
  if (!reportedNoManager_) {
    reportedNoManager_ = true;
    engine().log().Error("RemoteConfigurationSetting on '" + sceneObject().Path() +
                         "': adsManager is not set; the ad networks are not started");
  }
  return nullptr;
}
