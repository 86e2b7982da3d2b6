#pragma once
// DirectNetwork: the single-network ad SDK as the game sees it. Start-up with a completion that
// receives the adapter-status map; banner views; interstitial and app-open loads whose
// completion hands over an ad object. Every completion and every ad object's event reaches
// the game on the main loop, through posted work.

#include <functional>
#include <memory>
#include <string>

#include "platform/services/DirectBannerView.h"
#include "platform/services/DirectFullScreenAd.h"
#include "platform/services/DirectTypes.h"

namespace services {

/// @brief The class name of the direct network's own adapter in its start-up map; the game
/// knows it by the "MobileAds" it contains.
inline constexpr const char* kDirectOwnAdapter = "services.direct.MobileAds";

class DirectNetwork {
 public:
  using InitializeCallback = std::function<void(const DirectInitializationStatus&)>;

  virtual ~DirectNetwork() = default;

  /// @brief Starts the network; each call completes once, with the adapter-status map.
  virtual void Initialize(InitializeCallback done) = 0;

  /// @brief A new banner view; not loaded until LoadAd.
  [[nodiscard]] virtual std::shared_ptr<DirectBannerView> CreateBannerView(const std::string& adUnit, DirectAdSize size,
                                                                          DirectAdPosition position) = 0;
  /// @brief The anchored adaptive banner size for the current orientation and `width`
  /// (DirectAdSize::kFullWidth: the screen's full width).
  [[nodiscard]] virtual DirectAdSize AnchoredAdaptiveBannerSize(int width) = 0;

  virtual void LoadInterstitial(const std::string& adUnit, const DirectAdRequest& request, DirectLoadCallback done) = 0;
  virtual void LoadAppOpen(const std::string& adUnit, const DirectAdRequest& request, DirectLoadCallback done) = 0;
};

}  // namespace services
