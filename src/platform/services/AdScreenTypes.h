#pragma once
// What the ad screen is asked to show: a full-screen ad (its format, the network serving it,
// how long it plays, whether it rewards) with the handlers that hear how it went; and banner
// rectangles (where on screen, how big), with the two networks' own positions and sizes
// mapped onto them.

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "platform/services/DirectTypes.h"
#include "platform/services/MediationTypes.h"

namespace services {

enum class FullScreenAdFormat { Interstitial, Rewarded, AppOpen };
/// @brief "interstitial", "rewarded video", "app-open ad": as the ad's label says it.
[[nodiscard]] std::string_view FullScreenAdFormatName(FullScreenAdFormat format);

/// @brief One full-screen ad as it is shown. Seconds are real seconds of the ad's own clock,
/// which runs while the game stands still.
struct FullScreenPresentation {
  std::string network;  // who serves it, shown under "Test ad" ("mediation network")
  FullScreenAdFormat format = FullScreenAdFormat::Interstitial;
  /// Until the ad counts as watched to the end; then its close control shows ("Close").
  float countdownSeconds = 5.f;
  /// Grants its reward only when watched to the end.
  bool rewarded = false;
  /// Rewarded only: the close control shows this early as "Skip"; closing before the end
  /// grants nothing. At or past the countdown: no early close.
  float skipAfterSeconds = 2.f;
};

/// @brief What the network standing behind an ad hears, on the main loop, inside the frame
/// (the overlay phase) or the click that caused it. A network turns these into its own
/// notifications by posting them, so the game hears of them in a later frame's posted work.
struct FullScreenHandlers {
  std::function<void()> opened;        // the ad is on screen; the game has lost focus
  std::function<void()> rewardEarned;  // rewarded: watched to the end (once, before closed)
  std::function<void(bool watchedToEnd)> closed;  // the close control was pressed
};

/// @brief Where a banner sits on the screen: the nine places of a 3 x 3 grid.
enum class BannerSpot { TopLeft, TopCenter, TopRight, CenterLeft, Center, CenterRight, BottomLeft, BottomCenter, BottomRight };
[[nodiscard]] std::string_view BannerSpotName(BannerSpot spot);
[[nodiscard]] BannerSpot BannerSpotOf(MediationScreenPosition position);
[[nodiscard]] BannerSpot BannerSpotOf(DirectAdPosition position);
/// @brief Anchor and pivot of a spot (0..1 of the screen): the banner's own corner or edge
/// sits on the screen's.
[[nodiscard]] glm::vec2 BannerSpotAnchor(BannerSpot spot);

/// @brief A banner's size in reference pixels of the 1280 x 720 canvas.
struct BannerSize {
  static constexpr float kFullWidth = 0.f;  // as wide as the screen
  float width = 320.f;
  float height = 50.f;

  [[nodiscard]] static BannerSize Banner() { return {320.f, 50.f}; }
  [[nodiscard]] static BannerSize MediumRectangle() { return {300.f, 250.f}; }
  /// @brief An adaptive banner: the screen's width, a banner's height.
  [[nodiscard]] static BannerSize Adaptive() { return {kFullWidth, 50.f}; }
  friend bool operator==(const BannerSize&, const BannerSize&) = default;
};
/// @brief The direct network's size on the canvas (full-width kinds span the screen).
[[nodiscard]] BannerSize BannerSizeOf(const DirectAdSize& size);

}  // namespace services
