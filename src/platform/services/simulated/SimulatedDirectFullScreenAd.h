#pragma once
// An interstitial or app-open ad of the simulated direct network, handed to the game by a load
// that filled. Calls go into the service log as "interstitial#<n> <call>" (or "appOpen#<n>").
// It can be shown once: CanShowAd turns false when it is shown, and an app-open ad also once it
// is older than simulation.direct.appOpen.lifetimeHours (0: never) on the run's clock. Show puts
// it on the ad screen (fullScreenContentOpened, impressionRecorded and paid when it is up,
// clicked by the knob, fullScreenContentClosed when it is closed); a show it cannot make, or
// one the display-failure knob fails, reports fullScreenContentFailed. A destroyed ad, or one
// whose network is gone, does nothing and fires nothing.

#include <memory>
#include <string>

#include "platform/engine/DateTime.h"
#include "platform/services/DirectFullScreenAd.h"
#include "platform/services/simulated/SimulatedDirectCore.h"

namespace services {

class SimulatedDirectFullScreenAd final : public DirectFullScreenAd,
                                          public std::enable_shared_from_this<SimulatedDirectFullScreenAd> {
 public:
  SimulatedDirectFullScreenAd(const std::shared_ptr<SimulatedDirectCore>& core, DirectAdFormat format, int number,
                              std::string adUnit);

  DirectAdFormat Format() const override { return format_; }
  bool CanShowAd() const override;
  void Show() override;
  void Destroy() override;
  std::optional<DirectAdapterResponseInfo> ResponseInfo() const override { return responseInfo_; }

  [[nodiscard]] const std::string& Label() const { return label_; }

 private:
  [[nodiscard]] bool Expired(const SimulatedDirectCore& core) const;
  void Called(std::string_view call) const;
  void Deliver(std::string text, std::function<void(SimulatedDirectFullScreenAd&)> fire);
  void Failed(std::int32_t code, const std::string& message);

  std::weak_ptr<SimulatedDirectCore> core_;
  DirectAdFormat format_;
  std::string label_;
  std::string adUnit_;
  engine::DateTime loadedAt_;
  std::optional<DirectAdapterResponseInfo> responseInfo_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace services
