#pragma once
// Scripted banner view of the direct network: its calls go into the network's record as
// "banner#<n> <call>"; the test fires its events. Destroyed, it records nothing and fires nothing.

#include <memory>

#include "platform/services/DirectBannerView.h"
#include "platform/services/scripted/ScriptedCore.h"

namespace services {

class ScriptedDirectBannerView final : public DirectBannerView,
                                       public std::enable_shared_from_this<ScriptedDirectBannerView> {
 public:
  ScriptedDirectBannerView(std::weak_ptr<ScriptedCore> core, int number, std::string adUnit, DirectAdSize size,
                           DirectAdPosition position);

  void LoadAd(const DirectAdRequest& request) override;
  void Show() override;
  void Hide() override;
  void SetPosition(DirectAdPosition position) override;
  void Destroy() override;
  std::optional<DirectAdapterResponseInfo> ResponseInfo() const override { return responseInfo_; }

  // --- The test's side ---
  [[nodiscard]] const std::string& Label() const { return label_; }
  [[nodiscard]] const std::string& AdUnit() const { return adUnit_; }
  [[nodiscard]] DirectAdSize Size() const { return size_; }
  [[nodiscard]] DirectAdPosition Position() const { return position_; }
  [[nodiscard]] bool Visible() const { return visible_; }
  [[nodiscard]] bool Destroyed() const { return destroyed_; }
  [[nodiscard]] int Loads() const { return loads_; }
  void SetResponseInfo(std::optional<DirectAdapterResponseInfo> info) { responseInfo_ = std::move(info); }

  void FireLoaded();
  void FireLoadFailed(DirectLoadAdError error);
  void FireImpression();
  void FireClicked();
  void FireOpened();
  void FireClosed();
  void FirePaid(DirectAdValue value);

 private:
  void Record(std::string_view call);
  void Deliver(std::string_view name, std::function<void(ScriptedDirectBannerView&)> fire);

  std::weak_ptr<ScriptedCore> core_;
  std::string label_;
  std::string adUnit_;
  DirectAdSize size_;
  DirectAdPosition position_;
  bool visible_ = true;  // the network shows a view by itself
  bool destroyed_ = false;
  int loads_ = 0;
  std::optional<DirectAdapterResponseInfo> responseInfo_;
};

}  // namespace services
