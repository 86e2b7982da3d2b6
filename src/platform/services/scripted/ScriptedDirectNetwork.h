#pragma once
// Scripted direct network: records every call (its ad objects' calls too, labelled
// "banner#1 Show", "interstitial#2 Destroy"), keeps start-ups and loads pending until the test
// completes them, and hands the test the ad objects it created so it can fire their events.

#include <deque>
#include <vector>

#include "platform/services/DirectNetwork.h"
#include "platform/services/scripted/ScriptedDirectBannerView.h"
#include "platform/services/scripted/ScriptedDirectFullScreenAd.h"
#include "platform/services/scripted/ScriptedService.h"

namespace services {

class ScriptedDirectNetwork final : public DirectNetwork, public ScriptedService {
 public:
  /// @brief The direct network's own adapter entry; its class name contains "MobileAds".
  static constexpr const char* kOwnAdapter = kDirectOwnAdapter;

  ScriptedDirectNetwork(engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : ScriptedService("direct", std::move(poster), std::move(log)) {}

  void Initialize(InitializeCallback done) override;
  std::shared_ptr<DirectBannerView> CreateBannerView(const std::string& adUnit, DirectAdSize size,
                                                     DirectAdPosition position) override;
  DirectAdSize AnchoredAdaptiveBannerSize(int width) override;
  void LoadInterstitial(const std::string& adUnit, const DirectAdRequest& request, DirectLoadCallback done) override;
  void LoadAppOpen(const std::string& adUnit, const DirectAdRequest& request, DirectLoadCallback done) override;

  // --- The test's side ---
  /// @brief One ready entry for kOwnAdapter.
  [[nodiscard]] static DirectInitializationStatus OwnAdapterReady();
  /// @brief Completes the oldest pending Initialize (next frame); false when none is pending.
  bool CompleteInitialize(DirectInitializationStatus status = OwnAdapterReady());
  [[nodiscard]] std::size_t PendingInitializations() const { return pendingInit_.size(); }

  /// @brief Loads waiting for an answer, of one format (and ad unit, when given).
  [[nodiscard]] std::size_t PendingLoads(DirectAdFormat format, const std::string& adUnit = {}) const;
  /// @brief Answers the oldest pending load (of `adUnit` when given) with a new ad; null when
  /// no such load is pending.
  std::shared_ptr<ScriptedDirectFullScreenAd> CompleteLoad(DirectAdFormat format, const std::string& adUnit = {});
  bool FailLoad(DirectAdFormat format, DirectLoadAdError error, const std::string& adUnit = {});
  /// @brief Answers with neither an ad nor an error.
  bool CompleteLoadWithNothing(DirectAdFormat format, const std::string& adUnit = {});

  [[nodiscard]] const std::vector<std::shared_ptr<ScriptedDirectBannerView>>& BannerViews() const { return banners_; }
  [[nodiscard]] std::shared_ptr<ScriptedDirectBannerView> LastBannerView() const {
    return banners_.empty() ? nullptr : banners_.back();
  }

 private:
  struct PendingLoad {
    DirectAdFormat format;
    std::string adUnit;
    DirectLoadCallback done;
  };
  void Load(DirectAdFormat format, const std::string& adUnit, DirectLoadCallback done);
  bool Answer(DirectAdFormat format, const std::string& adUnit, std::shared_ptr<ScriptedDirectFullScreenAd> ad,
              std::optional<DirectLoadAdError> error, std::string line);
  std::deque<PendingLoad>::iterator FindLoad(DirectAdFormat format, const std::string& adUnit);

  std::deque<InitializeCallback> pendingInit_;
  std::deque<PendingLoad> pendingLoads_;
  std::vector<std::shared_ptr<ScriptedDirectBannerView>> banners_;
  int nextObject_ = 0;
};

}  // namespace services
