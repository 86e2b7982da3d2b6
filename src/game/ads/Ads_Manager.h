#pragma once
// Ads_Manager: the game's one ad manager. It lives on a SceneObject of the first scene that has
// one and survives every later scene change; a later copy removes itself at creation. It drives
// both ad services (the mediation network and the direct network) and holds all ad state.
// Nothing is started until the remote configuration's first fetch calls InitializeAdmob and
// InitializeMaxlovin. Other code reaches it through `instance` or a scene link.
//
// Its definitions spread over files by concern: Ads_Manager.cpp (creation, first frame,
// disable, shared state), Ads_Manager_startup.cpp (starting both networks, the started
// handlers, MediationAdapterConsent), Ads_Manager_formats.cpp (the ad formats),
// Ads_Manager_direct_banner.cpp, Ads_Manager_direct_interstitial.cpp and
// Ads_Manager_direct_appopen.cpp (the direct network's formats), Ads_Manager_appopen_rules.cpp
// (the app-open requests and the interval gates).
// Ads_Manager_banners.cpp, Ads_Manager_fullscreen.cpp and Ads_Manager_revenue.cpp (the
// mediation network's formats and its revenue reports).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/ads/AdEnums.h"
#include "game/ads/AdmobId.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/Component.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TimeSpan.h"
#include "platform/services/DirectNetwork.h"
#include "platform/services/Event.h"
#include "platform/services/MediationNetwork.h"

namespace engine {
class TypeRegistry;
}

class Ads_Manager : public engine::Component {
 public:
  /// @brief The grant step handed to a rewarded-video request.
  using RewardUserDelegate = std::function<void()>;

  // --- Fields, in declaration order. Static ones are shared by every instance for the whole
  // run (reset with each new engine); the rest belong to the instance. ---

  /// The remote switches read by nearly every operation; required (scene data).
  engine::Ref<RemoteConfigurationSetting> remoteSetting;
  /// The surviving manager.
  static engine::Ref<Ads_Manager> instance;
  /// Put a banner on screen as soon as it loads (scene data).
  bool isShowBanner = false;
  /// Also set up the mediation network's second banner slot (scene data).
  bool isDoubleBannerBanner = false;
  /// Skip the app-open ad at the next return to the foreground.
  static bool OppenApp_Not_Shown;
  /// The grant step of the rewarded video being shown.
  static RewardUserDelegate NotifyReward;
  /// Last openings of the app-open and interstitial interval gates (UTC; the minimum date: never).
  static engine::DateTime TimeForAppOpenAds;
  static engine::DateTime TimeForInterAds;
  /// No app-open ad has loaded yet in this run (mediation or direct slot 1; slots 2 and 3).
  static bool firstOpen;
  static bool firstOpen2;
  static bool firstOpen3;
  /// The mediation network's SDK key: a secret from the build settings, never logged.
  std::string MaxSdkKey;
  /// Mediation ad units (build settings): banner slots 1 and 2, medium rectangle,
  /// interstitial, rewarded video, app-open ad.
  std::string LovinBanner;
  std::string LovinBanner2;
  std::string LovinMRec;
  std::string LovinInterstitial;
  std::string LovinRewarded;
  std::string LovinAppOpen;
  /// Mediation positions of banner slots 1 and 2 and the medium rectangle (scene data).
  MediationScreenPosition _BannerPosition = MediationScreenPosition::TopCenter;
  MediationScreenPosition _BannerPosition2 = MediationScreenPosition::TopCenter;
  MediationScreenPosition _MRecPosition = MediationScreenPosition::BottomLeft;
  /// The slot's ad has loaded (true on a load success, false on a failure).
  bool isBannerShowing = false;
  bool isBanner2Showing = false;
  bool isMRecShowing = false;
  /// Consecutive load failures of the mediation interstitial and rewarded video.
  std::int32_t interstitialRetryAttempt = 0;
  std::int32_t rewardedRetryAttempt = 0;
  /// The short notice shown when no rewarded video is available (scene data).
  engine::Ref<engine::SceneObject> NoAdLoaded;
  /// Banners, app-open ads, the interstitial at start come from the direct network; the remote
  /// configuration copies its switches in after every fetch.
  bool isAdmobBanner = false;
  bool isAdmobAppOpen = false;
  bool isAdmobInter = false;
  /// The device-memory gate: NoAds silences the direct network.
  static AdType adsStatus;
  /// Direct-network banner and interstitial status.
  static AdLoadingStatus smallBannerStatus;
  static AdLoadingStatus iAdStatus;
  /// Where the direct-network banner goes now.
  services::DirectAdPosition AdmobBannerPos = services::DirectAdPosition::Top;
  /// Requested starting position and size of the direct-network banner (scene data).
  BannerPos _AdmobBannerPos = BannerPos::Top;
  BannerSize _AdmobBannerSize = BannerSize::Small;
  /// Chosen at creation from _AdmobBannerSize; none for a value outside the table.
  std::optional<services::DirectAdSize> bannerSize;
  /// The direct network's identifiers (build settings).
  AdmobId ADMOB_ID;
  /// The direct network's own adapter has reported ready.
  bool isAdmobInitialized = false;
  bool isAdmobBannerInitialized = false;
  std::shared_ptr<services::DirectBannerView> banner;
  static bool isSmallBannerLoaded;
  std::shared_ptr<services::DirectInterstitialAd> interstitialAd;
  /// Direct app-open slots: the loaded ad, its lifetime and its expiry (local time).
  std::shared_ptr<services::DirectAppOpenAd> appOpenAd;
  const engine::TimeSpan APPOPEN_TIMEOUT = kAppOpenLifetime;
  engine::DateTime appOpenExpireTime;
  std::shared_ptr<services::DirectAppOpenAd> appOpenAd2;
  const engine::TimeSpan APPOPEN_TIMEOUT2 = kAppOpenLifetime;
  engine::DateTime appOpenExpireTime2;
  std::shared_ptr<services::DirectAppOpenAd> appOpenAd3;
  const engine::TimeSpan APPOPEN_TIMEOUT3 = kAppOpenLifetime;
  engine::DateTime appOpenExpireTime3;

  static constexpr engine::TimeSpan kAppOpenLifetime = engine::TimeSpan::FromMicroseconds(4LL * 3600 * 1000000);

  /// @brief Every shared field back to its initial value (a new run).
  static void ResetShared();

  // --- Engine callbacks ---
  /// Creation step: never-sleep, the single-instance rule, the memory gate, banner size and place.
  void Awake() override;
  /// Before the first frame: clears OppenApp_Not_Shown.
  void Start() override;
  /// Releases this instance's direct banner and resets the shared banner status.
  void OnDisable() override;

  // --- Start-up (the remote configuration calls these after each fetch) ---
  /// @brief Asks the direct network to start, with its start-up handler as the completion.
  void InitializeAdmob();
  /// @brief Consent, SDK key and start of the mediation network, then InitializeAdmob.
  void InitializeMaxlovin();
  /// @brief Tells the mediation network the player's stored answer ("ConsentAd" 1 is consent).
  void TellMediationConsent();

  // --- Mediation-network formats: set up when the network has started. Virtual, like the
  // direct network's first loads below, so that tests can watch the order they are asked in.
  virtual void InitializeSmallBanner();
  virtual void InitializeSmallBanner2();
  virtual void InitializeMediumBanner();

  // --- Direct-network formats: the first loads, released by MediationAdapterConsent ---
  virtual void LoadAdmobSmallBanner();
  virtual void LoadAdmobAppOpenAd();
  virtual void LoadAdmobAppOpenAd2();
  virtual void LoadAdmobAppOpenAd3();
  virtual void LoadAdmobInterstitial();
  /// @brief Releases the held direct-network banner view, if any.
  void DestroyBannerAd();

  // --- Direct network's banner, interstitial and app-open slots, and the app-open requests
  // with the interval gates (this concern's block) ---
  /// @brief Creates and loads a banner view for `ID`, releasing the held one first.
  void LoadAdmobBannerAd(const std::string& ID);
  /// @brief Moves the banner to `position`, then shows it (or asks for one).
  void ShowAdmobSmallBanner(BannerPos position);
  /// @brief Shows the banner at its current position (or asks for one).
  void ShowAdmobSmallBanner();
  void HideAdmobSmallBanner();
  /// @brief The position of the next load or show; a banner on screen stays where it is.
  void SetBannerPos(BannerPos Pos);
  /// @brief A banner view is held (loaded or not).
  [[nodiscard]] bool IsBannerAdAvailable() const { return banner != nullptr; }
  [[nodiscard]] bool IsAdmobSmallBannerReady() const { return isSmallBannerLoaded; }

  /// @brief Loads one interstitial for `ID`, releasing the held one first.
  void LoadInterAd(const std::string& ID);
  /// @brief Shows the held interstitial, or asks for one.
  virtual void ShowAdmobInterstitial();
  void DestroyInterstitialAd();
  /// @brief An interstitial is held and the network says it can be shown.
  [[nodiscard]] bool IsInterstitialAdAvailable() const;
  [[nodiscard]] bool IsInterstitialAdReady() const { return IsInterstitialAdAvailable(); }
  /// @brief A fresh, empty request for every direct-network load.
  [[nodiscard]] static services::DirectAdRequest CreateAdRequest() { return {}; }

  /// @brief Unguarded loads of the three app-open slots (a slot busy loading or on screen
  /// ignores them).
  void LoadAdmobOpenAd(const std::string& ID);
  void LoadAdmobOpenAd2(const std::string& ID);
  void LoadAdmobOpenAd3(const std::string& ID);
  void DestroyAppOpenAd();
  void DestroyAppOpenAd2();
  void DestroyAppOpenAd3();
  /// Virtual, like the loads, so that tests can watch which slots a request asks.
  virtual void ShowAdmobAppOpenAd();
  virtual void ShowAdmobAppOpenAd2();
  virtual void ShowAdmobAppOpenAd3();
  /// @brief The slot holds an ad the network can show, loaded less than its lifetime ago
  /// (local time).
  [[nodiscard]] bool IsAppOpenAdAvailable() const;
  [[nodiscard]] bool IsAppOpenAd2Available() const;
  [[nodiscard]] bool IsAppOpenAd3Available() const;

  /// @brief Return to the foreground: un-pauses the audio and may ask for an app-open ad.
  void OnApplicationFocus(bool focus) override;
  /// @brief The app-open gate: more than 10 s (UTC) since it last opened; opening stamps it.
  [[nodiscard]] bool isDealayCompleteForAppOpenAds();
  void setTime1ForAds();
  /// @brief The interstitial gate: more than 15 s (UTC), or always with "InterInterval" 1.
  [[nodiscard]] bool isDealayCompleteForInterAds();
  void setTime1ForInterAds();
  /// @brief The app-open request after a mediation full-screen ad has closed.
  virtual void ShowAppOpenAd2();
  /// @brief The app-open request just before an interstitial is shown.
  virtual void ShowAppOpenAdBeforeInter();
  /// The mediation network's app-open show (the other concern fills it). Virtual so that
  /// tests can watch the requests above ask for it.
  virtual void ShowAppOpen();

 protected:
  /// @brief A remote switch read through remoteSetting; off when the link is missing (the
  /// missing link is logged once).
  [[nodiscard]] bool RemoteSwitch(bool RemoteConfigurationSetting::*key);
  /// @brief The linked remote configuration, or null (the missing link is logged once).
  [[nodiscard]] const RemoteConfigurationSetting* RemoteOrReport();
  /// @brief The direct network's position for a BannerPos; none for a value outside the six.
  [[nodiscard]] static std::optional<services::DirectAdPosition> DirectPositionOf(BannerPos pos);

 private:
  virtual void InitializeAppOppen();
  virtual void InitializeInterstitialAds();
  virtual void InitializeRewardedAds();

  void ApplyMemoryGate();
  void ChooseDirectBanner();
  void TakeAccountSettings();
  void OnMediationStarted(const services::MediationSdkConfiguration& configuration);
  void OnAdmobInitialized(const services::DirectInitializationStatus& status);
  void MediationAdapterConsent(const std::string& AdapterClassname);
  void Log(std::string_view line) const;
  [[nodiscard]] services::MediationNetwork& Mediation() const;
  [[nodiscard]] services::DirectNetwork& Direct() const;

  /// The mediation-started handler, registered once for the run whatever the number of starts.
  services::Subscription mediationStarted_;
  bool reportedNoRemoteSetting_ = false;

  // --- Direct network's formats and the app-open rules (this concern's block) ---
  /// What tells the three direct app-open slots apart (members, ad unit, switches).
  struct AppOpenSlot;
  /// Slot 1, 2 or 3 by index 0, 1 or 2.
  [[nodiscard]] static const AppOpenSlot& SlotAt(std::size_t index);
  void LoadSlot(const AppOpenSlot& slot);
  void LoadSlotAd(const AppOpenSlot& slot, const std::string& ID);
  void OnSlotLoaded(const AppOpenSlot& slot, std::shared_ptr<services::DirectAppOpenAd> ad,
                    const std::optional<services::DirectLoadAdError>& error);
  void ShowSlot(const AppOpenSlot& slot);
  void DestroySlot(const AppOpenSlot& slot);
  [[nodiscard]] bool SlotAvailable(const AppOpenSlot& slot) const;
  void SubscribeBanner(services::DirectBannerView& view);
  void OnInterstitialLoaded(std::shared_ptr<services::DirectInterstitialAd> ad,
                            const std::optional<services::DirectLoadAdError>& error);
  /// Logs a paid event of a direct-network ad; nothing goes to analytics.
  void LogPaid(std::string_view what, const services::DirectAdValue& value) const;
  /// The direct network counts only carrier data and the local network as online.
  [[nodiscard]] bool IsDirectOnline() const;
  /// The held interstitial was shown and has not closed or failed yet: no load replaces it.
  bool interstitialUp_ = false;
  /// Per app-open slot: a load is in flight; its ad was shown and has not closed or failed.
  /// Either way a load request for the slot is ignored, so no ad leaks or leaves the screen.
  std::array<bool, 3> appOpenLoading_{};
  std::array<bool, 3> appOpenUp_{};
  // ===== Mediation-network formats: banner slots 1 and 2, medium rectangle, interstitial,
  // rewarded video, app-open ad, the no-ad notice and revenue reports =====
 public:
  // Banners and medium rectangle: `pos` is a MediationScreenPosition number (0 to 8).
  void LoadSmallBanner();
  void ShowSmallBanner();
  void HideSmallBanner();
  void ResetBannerPos(int pos);
  void LoadSmallBanner2();
  void ShowSmallBanner2();
  void HideSmallBanner2();
  void ResetBanner2Pos(int pos);
  void LoadMediumBanner();
  void ShowMediumBanner();
  void HideMediumBanner();
  void ResetMediumBannerPos(int pos);

  // Full-screen formats. Shows test reachability, their switch and readiness themselves.
  void LoadInterstitial();
  void ShowInterstitial();
  void LoadRewardedVideo();
  /// @brief Shows a rewarded video; `_delegate` runs when its reward arrives.
  void ShowRewardedVideo(RewardUserDelegate _delegate);
  void LoadAppOpen();
  // ShowAppOpen is declared (virtual) with the app-open requests above.
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const services::MediationAdInfo& adInfo);
  void OnAppOpenClickedEvent(const std::string& adUnitId, const services::MediationAdInfo& adInfo);

  /// @brief Retry delay after `failures` consecutive load failures: 2^min(6, n) seconds.
  [[nodiscard]] static float RetryDelaySeconds(std::int32_t failures);

  // The full-screen formats also call the direct interstitial (as fallback) and the app-open
  // requests around an interstitial and after a close, declared virtual above so tests can
  // watch them being asked for.

 private:
  friend void RegisterAdsTypes(engine::TypeRegistry& registry);
  using AdInfo = services::MediationAdInfo;
  using AdError = services::MediationErrorInfo;

  void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnBannerAdFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnBannerAdLoadedEvent2(const std::string& adUnitId, const AdInfo& adInfo);
  void OnBannerAdFailedEvent2(const std::string& adUnitId, const AdError& errorInfo);
  void OnBannerAdClickedEvent2(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnMRecAdFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
  void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);

  void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo, const AdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnInterstitialAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdError& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& errorInfo, const AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const services::MediationReward& reward,
                                       const AdInfo& adInfo);
  void OnAppOpenLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
  /// @brief Reports an impression's revenue to analytics ("ad_impression"), then to attribution.
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& impressionData);

  void EnableNoAdLoaded();
  void DisanleNoAd();

  /// @brief Anything but not reachable: the mediation network's meaning of online.
  [[nodiscard]] bool MediationReachable() const;
  /// @brief A scene-given position number as a position; an error naming `op` when outside 0..8.
  [[nodiscard]] std::optional<MediationScreenPosition> PositionNumber(int pos, std::string_view op) const;
  /// @brief A load failure: counts it, logs `line` with the code's name and schedules `load`
  /// after the back-off, unless a call of `load` is already pending.
  void RetryAfterFailure(std::int32_t& failures, std::string_view load, std::string_view line, const AdError& error);

  /// Each format's handlers are subscribed once per run, however often the network starts.
  struct Subscribed {
    bool banner = false, banner2 = false, mrec = false, interstitial = false, rewarded = false, appOpen = false;
  } subscribed_;
};
