#pragma once
// Scripted mediation network: records every call ("ShowInterstitial <unit>", "SetSdkKey ***":
// the key itself is kept for asserts but never written down), answers ready queries from what
// the test set (a show uses the ad up), and fires every notification on the test's word.

#include <map>
#include <set>
#include <utility>

#include "platform/services/MediationNetwork.h"
#include "platform/services/scripted/ScriptedService.h"

namespace services {

class ScriptedMediationNetwork final : public MediationNetwork, public ScriptedService {
 public:
  ScriptedMediationNetwork(engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : ScriptedService("mediation", std::move(poster), std::move(log)) {}

  void SetHasUserConsent(bool consent) override;
  void SetSdkKey(const std::string& key) override;
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized_; }
  void CreateBanner(const std::string& adUnit, MediationScreenPosition position) override;
  void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) override;
  void SetBannerBackgroundColor(const std::string& adUnit, MediationColor color) override;
  void SetBannerWidth(const std::string& adUnit, float width) override;
  void ShowBanner(const std::string& adUnit) override;
  void HideBanner(const std::string& adUnit) override;
  void UpdateBannerPosition(const std::string& adUnit, MediationScreenPosition position) override;
  void CreateMRec(const std::string& adUnit, MediationScreenPosition position) override;
  void ShowMRec(const std::string& adUnit) override;
  void HideMRec(const std::string& adUnit) override;
  void UpdateMRecPosition(const std::string& adUnit, MediationScreenPosition position) override;
  void LoadInterstitial(const std::string& adUnit) override;
  bool IsInterstitialReady(const std::string& adUnit) override;
  void ShowInterstitial(const std::string& adUnit) override;
  void LoadRewardedAd(const std::string& adUnit) override;
  bool IsRewardedAdReady(const std::string& adUnit) override;
  void ShowRewardedAd(const std::string& adUnit) override;
  void LoadAppOpenAd(const std::string& adUnit) override;
  bool IsAppOpenAdReady(const std::string& adUnit) override;
  void ShowAppOpenAd(const std::string& adUnit) override;

  // --- The test's side ---
  [[nodiscard]] const std::string& SdkKey() const { return sdkKey_; }
  [[nodiscard]] std::optional<bool> Consent() const { return consent_; }
  /// @brief What the ready query answers for a full-screen ad unit (until it is shown).
  void SetReady(MediationAdFormat format, const std::string& adUnit, bool ready);

  // Each delivers its notification in the next frame's posted-work phase. An impression record
  // without an ad unit gets `adUnit`.
  void FireStarted(MediationSdkConfiguration configuration = {});
  void FireLoaded(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info = {});
  void FireLoadFailed(MediationAdFormat format, const std::string& adUnit, MediationErrorInfo error);
  void FireDisplayed(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info = {});
  void FireDisplayFailed(MediationAdFormat format, const std::string& adUnit, MediationErrorInfo error,
                         MediationAdInfo info = {});
  void FireHidden(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info = {});
  void FireClicked(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info = {});
  void FireRevenuePaid(MediationAdFormat format, const std::string& adUnit, MediationAdInfo info);
  void FireRewardReceived(const std::string& adUnit, MediationReward reward, MediationAdInfo info = {});

 private:
  bool AskReady(MediationAdFormat format, std::string_view call, const std::string& adUnit);
  void Shown(MediationAdFormat format, std::string_view call, const std::string& adUnit);
  using AdInfoEvent = Event<const std::string&, const MediationAdInfo&>;
  void FireInfo(MediationAdFormat format, AdInfoEvent MediationAdEvents::*event, std::string_view name,
                const std::string& adUnit, MediationAdInfo info);

  std::string sdkKey_;
  std::optional<bool> consent_;
  bool initialized_ = false;
  std::set<std::pair<MediationAdFormat, std::string>> ready_;
};

}  // namespace services
