#pragma once
// DirectFullScreenAd: a loaded interstitial or app-open ad of the direct network. The game
// holds it until it loads a replacement, asks whether it can be shown (false once shown,
// refused or expired by the network), shows it and destroys it. A destroyed ad fires nothing.

#include <functional>
#include <memory>
#include <optional>

#include "platform/services/DirectTypes.h"
#include "platform/services/Event.h"

namespace services {

enum class DirectAdFormat { Interstitial, AppOpen };

class DirectFullScreenAd {
 public:
  virtual ~DirectFullScreenAd() = default;

  [[nodiscard]] virtual DirectAdFormat Format() const = 0;
  [[nodiscard]] virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  [[nodiscard]] virtual std::optional<DirectAdapterResponseInfo> ResponseInfo() const = 0;

  Event<> fullScreenContentOpened;
  Event<> fullScreenContentClosed;
  Event<> impressionRecorded;
  Event<> clicked;
  Event<const DirectAdError&> fullScreenContentFailed;
  Event<const DirectAdValue&> paid;
};

using DirectInterstitialAd = DirectFullScreenAd;
using DirectAppOpenAd = DirectFullScreenAd;

/// @brief A load's completion: the ad, or none, and a load error, or none (neither may come).
using DirectLoadCallback =
    std::function<void(std::shared_ptr<DirectFullScreenAd> ad, const std::optional<DirectLoadAdError>& error)>;

}  // namespace services
