#pragma once
// A banner view of the simulated direct network: its calls go into the service log as
// "banner#<n> <call>". It loads nothing yet. Once destroyed, or once its network is gone, it
// takes nothing down and does nothing.

#include <memory>

#include "platform/services/DirectBannerView.h"
#include "platform/services/ServiceChannel.h"

namespace services {

class SimulatedDirectBannerView final : public DirectBannerView {
 public:
  SimulatedDirectBannerView(std::weak_ptr<const ServiceChannel> channel, int number);

  void LoadAd(const DirectAdRequest& request) override;
  void Show() override;
  void Hide() override;
  void SetPosition(DirectAdPosition position) override;
  void Destroy() override;
  std::optional<DirectAdapterResponseInfo> ResponseInfo() const override { return std::nullopt; }

  [[nodiscard]] const std::string& Label() const { return label_; }

 private:
  void Called(std::string_view call) const;

  std::weak_ptr<const ServiceChannel> channel_;
  std::string label_;
  bool destroyed_ = false;
};

}  // namespace services
