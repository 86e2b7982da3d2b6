#pragma once
// A banner view of the simulated direct network. Its calls go into the service log as
// "banner#<n> <call>", its events reach the game through the network's channel. LoadAd
// completes after a latency drawn from simulation.direct.banner.*: loaded, or loadFailed with
// the knob's error. A loaded view shows itself on the ad screen, as the live network does,
// unless Hide was called (until Show); each ad it shows pays once (impressionRecorded, paid)
// and may be clicked; a shown view loads its next ad every refreshSeconds. Destroy takes it off
// the screen for good. Once destroyed, or once its network is gone, it does nothing.

#include <cstdint>
#include <memory>

#include "platform/services/DirectBannerView.h"
#include "platform/services/simulated/SimulatedDirectCore.h"

namespace services {

class SimulatedDirectBannerView final : public DirectBannerView,
                                        public std::enable_shared_from_this<SimulatedDirectBannerView> {
 public:
  SimulatedDirectBannerView(std::weak_ptr<SimulatedDirectCore> core, int number, DirectAdSize size,
                            DirectAdPosition position);

  void LoadAd(const DirectAdRequest& request) override;
  void Show() override;
  void Hide() override;
  void SetPosition(DirectAdPosition position) override;
  void Destroy() override;
  std::optional<DirectAdapterResponseInfo> ResponseInfo() const override { return responseInfo_; }

  [[nodiscard]] const std::string& Label() const { return label_; }
  /// @brief The id the ad screen knows it by.
  [[nodiscard]] std::string ScreenId() const { return "direct " + label_; }

 private:
  void Called(std::string_view call) const;
  void StartLoad();
  void Loaded(std::uint64_t load, bool filled);
  void Draw();
  void Deliver(std::string text, std::function<void(SimulatedDirectBannerView&)> fire);

  std::weak_ptr<SimulatedDirectCore> core_;
  std::string label_;
  DirectAdSize size_;
  DirectAdPosition position_;
  std::optional<DirectAdapterResponseInfo> responseInfo_;
  bool destroyed_ = false;
  bool hidden_ = false;
  bool loaded_ = false;
  bool paid_ = false;       // the ad loaded last has made its impression
  bool refreshDue_ = false; // hidden when its next ad was due: loads it when shown
  std::uint64_t load_ = 0;  // the latest load (earlier completions are dropped)
  bool loading_ = false;
};

}  // namespace services
