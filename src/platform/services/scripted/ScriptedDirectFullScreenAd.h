#pragma once
// Scripted interstitial or app-open ad of the direct network, handed to the game by a load the
// test completed. Calls go into the network's record as "interstitial#<n> <call>"; a show uses
// the ad up (CanShowAd turns false); the test fires its events.

#include <memory>

#include "platform/services/DirectFullScreenAd.h"
#include "platform/services/scripted/ScriptedCore.h"

namespace services {

class ScriptedDirectFullScreenAd final : public DirectFullScreenAd,
                                         public std::enable_shared_from_this<ScriptedDirectFullScreenAd> {
 public:
  ScriptedDirectFullScreenAd(std::weak_ptr<ScriptedCore> core, DirectAdFormat format, int number,
                             std::string adUnit);

  DirectAdFormat Format() const override { return format_; }
  bool CanShowAd() const override;
  void Show() override;
  void Destroy() override;
  std::optional<DirectAdapterResponseInfo> ResponseInfo() const override { return responseInfo_; }

  // --- The test's side ---
  [[nodiscard]] const std::string& Label() const { return label_; }
  [[nodiscard]] const std::string& AdUnit() const { return adUnit_; }
  [[nodiscard]] bool Destroyed() const { return destroyed_; }
  [[nodiscard]] int Shows() const { return shows_; }
  void SetCanShow(bool canShow) { canShow_ = canShow; }
  void SetResponseInfo(std::optional<DirectAdapterResponseInfo> info) { responseInfo_ = std::move(info); }

  void FireOpened();
  void FireClosed();
  void FireImpression();
  void FireClicked();
  void FireShowFailed(DirectAdError error);
  void FirePaid(DirectAdValue value);

 private:
  void Record(std::string_view call) const;
  void Deliver(std::string_view name, std::function<void(ScriptedDirectFullScreenAd&)> fire);

  std::weak_ptr<ScriptedCore> core_;
  DirectAdFormat format_;
  std::string label_;
  std::string adUnit_;
  bool canShow_ = true;
  bool destroyed_ = false;
  int shows_ = 0;
  std::optional<DirectAdapterResponseInfo> responseInfo_;
};

}  // namespace services
