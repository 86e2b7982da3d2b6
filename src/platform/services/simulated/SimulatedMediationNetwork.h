#pragma once
// Simulated mediation network. Start-up behaves like the live network: the consent and the
// SDK key are taken (the key is registered as a secret with the service log, so no line ever
// shows it), and each InitializeSdk fires `started` once, after a delay drawn from
// simulation.mediation.startDelay{Min,Max}Seconds on the network's own random stream.
// The ad formats are taken down in the service log and otherwise do nothing yet: nothing
// loads, no ad is ready.

#include <optional>

#include "platform/engine/Random.h"
#include "platform/services/MediationNetwork.h"
#include "platform/services/ServiceChannel.h"
#include "platform/services/simulated/ServiceTimeline.h"
#include "platform/services/simulated/SimulationContext.h"

namespace services {

class SimulatedMediationNetwork final : public MediationNetwork {
 public:
  explicit SimulatedMediationNetwork(const SimulationContext& context);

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

  [[nodiscard]] std::optional<bool> Consent() const { return consent_; }

 private:
  bool Ready(std::string_view query, const std::string& adUnit);

  ServiceChannel channel_;
  ServiceTimeline timeline_;
  engine::Random random_;
  DelayRange startDelay_;
  std::optional<bool> consent_;
  std::string sdkKey_;
  bool initialized_ = false;
};

}  // namespace services
