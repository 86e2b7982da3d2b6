#pragma once
// RemoteConfigurationSetting: the remote switches that decide which ads the game shows, where,
// and through which ad service. At start it brings up the services layer, asks the
// remote-configuration service for the current values, copies every key into the field of the
// same name, hands three network choices to the ad manager and starts both ad networks. It
// survives scene loads from its creation, as the ad manager does; a later copy removes itself.
// Readers test a field at the moment they decide; nothing is recomputed when one changes.

#include <span>

#include "platform/engine/Completion.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/Ref.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServicesInitializer.h"

namespace engine {
class TypeRegistry;
}

class Ads_Manager;
struct RemoteConfigKey;

/// @brief Attributes sent with the fetch: none.
using UserAttributes = services::UserAttributes;
using AppAttributes = services::AppAttributes;

class RemoteConfigurationSetting final : public engine::Component {
 public:
  /// Set when the start-up runs; absent before.
  static engine::Ref<RemoteConfigurationSetting> instance;
  /// The ad manager to configure and start; required (scene data).
  engine::Ref<Ads_Manager> adsManager;

  // The configuration values, one field per key, in the order they are read. Start values
  // hold until the first fetch completes; after it a missing key reads false (or 0).
  bool AdmobIntertital = false;
  bool AdmobBanner = false;
  bool AdmobAppOpen = false;
  bool AdBanner = false;
  bool AdBannerAdaptive = false;
  bool AdBanner2 = false;
  bool AdMrec = false;
  bool AdInter = false;
  bool AdAppopen = false;
  bool InGameAppOpen = false;
  bool FirstAppOpen = false;
  bool FirstMenuAd = false;
  bool FirstMenuAdAdmob = false;
  bool SecondMenuAd = false;
  bool SecondMenuAdAdmob = false;
  bool thirdMenuAd = false;
  bool thirdMenuAdAdmob = false;
  bool FourthMenuAd = false;
  bool FourthMenuAdAdmob = false;
  bool FiveMenuAd = false;
  bool FiveMenuAdAdmob = false;
  bool FirstAppOpen2 = false;
  bool InGameAppOpen2 = false;
  bool AppOpenAd2 = false;
  /// Seconds between gameplay ad breaks; 0 or less means the break's own default.
  float inGameAD = 0.f;
  bool isSkipLevel = false;
  bool IsPanelAdThree = true;
  bool IsOtherAds = true;
  bool IsAdText = true;
  bool IsExitAds = true;
  bool IsCompleteAds = true;
  bool IsFailAds = true;
  bool IsPauesAds = true;
  bool GameIntroScene = false;
  bool FirstGameIntroAd = false;
  bool SecondGameIntroAd = false;
  bool FirstGameIntroAdAdmob = false;
  bool SecondGameIntroAdAdmob = false;
  bool ConvMaxToAdmob = false;
  bool OpenAdBeforeInter = false;
  bool OpenAdBeforeInter2 = false;
  bool ConvterMaxAdToAdmobAd = false;
  bool InGameAppOpen3 = false;
  bool AppOpenAd3 = false;
  bool FirstAppOpen3 = false;

  /// @brief Every configuration key with its type and field, in the order they are read.
  [[nodiscard]] static std::span<const RemoteConfigKey> Keys();
  /// @brief The class-wide links back to their start (a new run).
  static void ResetShared();

  /// Once at creation: the first one survives scene loads, a later copy removes itself.
  void Awake() override;
  /// Before the first frame: the start-up sequence.
  void Start() override;

 private:
  [[nodiscard]] engine::FrameTask StartUp();
  [[nodiscard]] engine::Completion<services::ServicesInitResult> InitializeVelmoraServices();
  void OnVelmoraServicesInitialized(const services::ServicesInitResult& result);
  void OnRemoteConfigFetched(const services::ConfigResponse& configResponse);
  /// @brief The linked manager, or null with one error logged for the missing link.
  [[nodiscard]] Ads_Manager* AdsManagerOrReport();

  static engine::Ref<RemoteConfigurationSetting> kept_;  // the one that survives scene loads
  bool reportedNoManager_ = false;
};

enum class RemoteConfigKeyType { Bool, Float };

/// @brief One configuration key: its name in the remote service (letter for letter), its type,
/// and the field it is copied into (boolField for Bool keys, floatField for the Float key).
struct RemoteConfigKey {
  const char* name;
  RemoteConfigKeyType type;
  bool RemoteConfigurationSetting::*boolField = nullptr;
  float RemoteConfigurationSetting::*floatField = nullptr;
};
