#pragma once
// Simulated mediation network. Start-up behaves like the live network: the consent and the
// SDK key are taken (the key is registered as a secret with the service log, so no line ever
// shows it), and each InitializeSdk fires `started` once, after a delay drawn from
// simulation.mediation.startDelay{Min,Max}Seconds on the network's own random stream.
//
// Every format serves like a live network on a phone, from the knobs of
// simulation.mediation.<format>.* (SimulationKnobs.h), on the network's timeline and stream:
// - a load completes after a drawn latency with loaded (an impression record) or loadFailed
//   (the knob's error code); a load asked while one is under way or an ad is ready is not
//   asked again of the network;
// - banners and the medium rectangle are drawn on the ad screen at their positions while
//   loaded and shown; each ad on screen pays once (revenuePaid) and may be clicked; a shown
//   banner loads its next ad every refreshSeconds, and a failed one tries again as often;
// - full-screen ads go on the ad screen (AdScreen::ShowFullScreen): displayed and revenuePaid
//   when it is up, clicked by the knob, rewardReceived for a rewarded video watched to the
//   end, hidden when it is closed. An ad is not ready once shown; a show without a ready ad,
//   or one the display-failure knob fails, reports displayFailed.
// Main loop only, like the game's calls.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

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
  using InfoEvent = Event<const std::string&, const MediationAdInfo&>;

  // One banner or medium rectangle by ad unit.
  struct Banner {
    MediationAdFormat format = MediationAdFormat::Banner;
    MediationScreenPosition position = MediationScreenPosition::TopCenter;
    bool adaptive = false;
    bool loading = false;
    bool loaded = false;
    bool shown = false;     // the game asked for it on screen
    bool paid = false;      // the ad loaded last has made its impression
    bool refreshDue = false;  // hidden when its next ad was due: loads it when shown
    std::uint64_t load = 0; // which load is the latest (later completions win)
  };
  enum class FullScreenState { Idle, Loading, Ready, Showing };
  // One full-screen ad unit.
  struct FullScreen {
    FullScreenState state = FullScreenState::Idle;
  };

  // --- banners and the medium rectangle (SimulatedMediationNetwork.cpp) ---
  void Create(MediationAdFormat format, const std::string& adUnit, MediationScreenPosition position);
  void SetShown(MediationAdFormat format, const std::string& adUnit, bool shown);
  void Move(MediationAdFormat format, const std::string& adUnit, MediationScreenPosition position);
  [[nodiscard]] Banner* FindBanner(const std::string& adUnit);
  void LoadBanner(const std::string& adUnit);
  void BannerLoaded(const std::string& adUnit, std::uint64_t load, bool filled);
  void Draw(const std::string& adUnit);
  void Refresh(const std::string& adUnit, std::uint64_t load);

  // --- full-screen formats (SimulatedMediationNetwork_fullscreen.cpp) ---
  void Load(MediationAdFormat format, const std::string& adUnit);
  bool Ready(MediationAdFormat format, const std::string& adUnit);
  void Show(MediationAdFormat format, const std::string& adUnit);
  void PutOnScreen(MediationAdFormat format, const std::string& adUnit, bool clicked);
  void DisplayFailed(MediationAdFormat format, const std::string& adUnit, MediationErrorCode code,
                     const std::string& message);
  [[nodiscard]] std::map<std::string, FullScreen>& UnitsOf(MediationAdFormat format);

  // --- shared ---
  [[nodiscard]] MediationAdInfo InfoOf(MediationAdFormat format, const std::string& adUnit) const;
  void DeliverInfo(MediationAdFormat format, std::string_view name, InfoEvent MediationAdEvents::*event,
                   const std::string& adUnit);
  void DeliverLoadFailed(MediationAdFormat format, const std::string& adUnit, MediationErrorInfo error);
  /// Work for later that does nothing once the network is gone.
  [[nodiscard]] std::function<void()> WhileAlive(std::function<void()> work) const;

  ServiceChannel channel_;
  ServiceTimeline timeline_;
  engine::Random random_;
  DelayRange startDelay_;
  MediationFormatKnobs knobs_;
  engine::Engine* engine_;
  std::function<bool()> online_;
  std::optional<bool> consent_;
  std::string sdkKey_;
  bool initialized_ = false;
  std::map<std::string, Banner> banners_;
  std::map<std::string, FullScreen> interstitials_;
  std::map<std::string, FullScreen> rewardeds_;
  std::map<std::string, FullScreen> appOpens_;
  std::uint64_t loads_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // handed out weakly to the ad screen's handlers
};

}  // namespace services
