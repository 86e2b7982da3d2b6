#pragma once
// DirectBannerView: one banner of the direct network, created for an ad unit, a size and a
// position. The network shows a view by itself once it has loaded; Hide keeps it off screen
// until Show. A destroyed view does nothing and fires nothing more.

#include "platform/services/DirectTypes.h"
#include "platform/services/Event.h"

namespace services {

class DirectBannerView {
 public:
  virtual ~DirectBannerView() = default;

  virtual void LoadAd(const DirectAdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(DirectAdPosition position) = 0;
  virtual void Destroy() = 0;
  [[nodiscard]] virtual std::optional<DirectAdapterResponseInfo> ResponseInfo() const = 0;

  Event<> loaded;
  Event<const DirectLoadAdError&> loadFailed;
  Event<> impressionRecorded;
  Event<> clicked;
  Event<> fullScreenContentOpened;
  Event<> fullScreenContentClosed;
  Event<const DirectAdValue&> paid;
};

}  // namespace services
