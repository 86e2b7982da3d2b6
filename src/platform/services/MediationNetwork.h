#pragma once
// MediationNetwork: the ad mediation SDK as the game sees it. Start-up (consent, SDK key,
// start, started notification), banners and the medium rectangle by ad unit, and the three
// full-screen formats (interstitial, rewarded video, app-open: load, ready, show). Every
// notification is an Event fired on the main loop; each format has one set of events for all
// its ad units, and each notification names the ad unit it is about.

#include <string>

#include "platform/services/Event.h"
#include "platform/services/MediationTypes.h"

namespace services {

/// @brief One format's notifications. Banners and the medium rectangle fire loaded,
/// loadFailed, clicked and revenuePaid; full-screen formats fire all of them.
struct MediationAdEvents {
  Event<const std::string&, const MediationAdInfo&> loaded;
  Event<const std::string&, const MediationErrorInfo&> loadFailed;
  Event<const std::string&, const MediationAdInfo&> displayed;
  Event<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> displayFailed;
  Event<const std::string&, const MediationAdInfo&> hidden;
  Event<const std::string&, const MediationAdInfo&> clicked;
  Event<const std::string&, const MediationAdInfo&> revenuePaid;
};

class MediationNetwork {
 public:
  virtual ~MediationNetwork() = default;

  // --- Start-up ---
  virtual void SetHasUserConsent(bool consent) = 0;
  /// @brief The account's key; a secret, never written to any log.
  virtual void SetSdkKey(const std::string& key) = 0;
  /// @brief Starts the network without a list of ad units; `started` fires when it is up.
  virtual void InitializeSdk() = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;

  // --- Banners (any number of ad units; the game uses two) ---
  virtual void CreateBanner(const std::string& adUnit, MediationScreenPosition position) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnit, const std::string& key,
                                       const std::string& value) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnit, MediationColor color) = 0;
  /// @brief Width in the network's screen units.
  virtual void SetBannerWidth(const std::string& adUnit, float width) = 0;
  virtual void ShowBanner(const std::string& adUnit) = 0;
  virtual void HideBanner(const std::string& adUnit) = 0;
  virtual void UpdateBannerPosition(const std::string& adUnit, MediationScreenPosition position) = 0;

  // --- Medium rectangle ---
  virtual void CreateMRec(const std::string& adUnit, MediationScreenPosition position) = 0;
  virtual void ShowMRec(const std::string& adUnit) = 0;
  virtual void HideMRec(const std::string& adUnit) = 0;
  virtual void UpdateMRecPosition(const std::string& adUnit, MediationScreenPosition position) = 0;

  // --- Full-screen formats (an ad stops being ready the moment it is shown) ---
  virtual void LoadInterstitial(const std::string& adUnit) = 0;
  [[nodiscard]] virtual bool IsInterstitialReady(const std::string& adUnit) = 0;
  virtual void ShowInterstitial(const std::string& adUnit) = 0;
  virtual void LoadRewardedAd(const std::string& adUnit) = 0;
  [[nodiscard]] virtual bool IsRewardedAdReady(const std::string& adUnit) = 0;
  virtual void ShowRewardedAd(const std::string& adUnit) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnit) = 0;
  [[nodiscard]] virtual bool IsAppOpenAdReady(const std::string& adUnit) = 0;
  virtual void ShowAppOpenAd(const std::string& adUnit) = 0;

  // --- Notifications ---
  /// @brief The network has started (each InitializeSdk fires it once).
  Event<const MediationSdkConfiguration&> started;
  MediationAdEvents banner;
  MediationAdEvents mrec;
  MediationAdEvents interstitial;
  MediationAdEvents rewarded;
  MediationAdEvents appOpen;
  /// @brief A rewarded video was watched to the end.
  Event<const std::string&, const MediationReward&, const MediationAdInfo&> rewardReceived;

  /// @brief The event set of one format.
  [[nodiscard]] MediationAdEvents& EventsOf(MediationAdFormat format);
};

}  // namespace services
