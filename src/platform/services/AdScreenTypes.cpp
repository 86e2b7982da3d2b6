// Names of the ad screen's formats and places, and the networks' positions and sizes mapped
// onto them. One switch per mapping.
#include "platform/services/AdScreenTypes.h"

namespace services {

// Each enumerator returns from inside the switch, so the line after it is reached only by a number
// cast to the enum that matches no case. The view points at a string literal and stays valid
// without a copy; OpenFullScreen puts it after the network's name on the card.
std::string_view FullScreenAdFormatName(FullScreenAdFormat format) {
  switch (format) {
    case FullScreenAdFormat::Interstitial: return "interstitial";
    case FullScreenAdFormat::Rewarded: return "rewarded video";
    case FullScreenAdFormat::AppOpen: return "app-open ad";
  }
  return "?";
}

std::string_view BannerSpotName(BannerSpot spot) {
  switch (spot) {
    case BannerSpot::TopLeft: return "top left";
    case BannerSpot::TopCenter: return "top centre";
    case BannerSpot::TopRight: return "top right";
    case BannerSpot::CenterLeft: return "centre left";
    case BannerSpot::Center: return "centre";
    case BannerSpot::CenterRight: return "centre right";
    case BannerSpot::BottomLeft: return "bottom left";
    case BannerSpot::BottomCenter: return "bottom centre";
    case BannerSpot::BottomRight: return "bottom right";
  }
  return "?";
}

// One to one: the nine positions cover the nine spots, and only Centered changes its name.
BannerSpot BannerSpotOf(MediationScreenPosition position) {
  switch (position) {
    case MediationScreenPosition::TopLeft: return BannerSpot::TopLeft;
    case MediationScreenPosition::TopCenter: return BannerSpot::TopCenter;
    case MediationScreenPosition::TopRight: return BannerSpot::TopRight;
    case MediationScreenPosition::Centered: return BannerSpot::Center;
    case MediationScreenPosition::CenterLeft: return BannerSpot::CenterLeft;
    case MediationScreenPosition::CenterRight: return BannerSpot::CenterRight;
    case MediationScreenPosition::BottomLeft: return BannerSpot::BottomLeft;
    case MediationScreenPosition::BottomCenter: return BannerSpot::BottomCenter;
    case MediationScreenPosition::BottomRight: return BannerSpot::BottomRight;
  }
  return BannerSpot::BottomCenter;  // a number the network does not have: where banners usually sit
}

// Seven positions onto nine spots: plain Top and Bottom mean the middle of that edge, and
// CenterLeft and CenterRight never come out of this mapping.
BannerSpot BannerSpotOf(DirectAdPosition position) {
  switch (position) {
    case DirectAdPosition::Top: return BannerSpot::TopCenter;
    case DirectAdPosition::Bottom: return BannerSpot::BottomCenter;
    case DirectAdPosition::TopLeft: return BannerSpot::TopLeft;
    case DirectAdPosition::TopRight: return BannerSpot::TopRight;
    case DirectAdPosition::BottomLeft: return BannerSpot::BottomLeft;
    case DirectAdPosition::BottomRight: return BannerSpot::BottomRight;
    case DirectAdPosition::Center: return BannerSpot::Center;
  }
  return BannerSpot::BottomCenter;
}

// y runs upwards, so 1 is the top edge. DrawBanner uses the result as both anchor and pivot with
// no offset: a 320 x 50 banner at BottomRight, {1, 0}, covers x 960 to 1280 and y 0 to 50 of the
// canvas.
glm::vec2 BannerSpotAnchor(BannerSpot spot) {
  switch (spot) {
    case BannerSpot::TopLeft: return {0.f, 1.f};
    case BannerSpot::TopCenter: return {0.5f, 1.f};
    case BannerSpot::TopRight: return {1.f, 1.f};
    case BannerSpot::CenterLeft: return {0.f, 0.5f};
    case BannerSpot::Center: return {0.5f, 0.5f};
    case BannerSpot::CenterRight: return {1.f, 0.5f};
    case BannerSpot::BottomLeft: return {0.f, 0.f};
    case BannerSpot::BottomCenter: return {0.5f, 0.f};
    case BannerSpot::BottomRight: return {1.f, 0.f};
  }
  return {0.5f, 0.f};
}

// The height passes through unchecked; AdScreen::ShowBanner is what replaces a size with no height
// by 320 x 50.
BannerSize BannerSizeOf(const DirectAdSize& size) {
  const float height = static_cast<float>(size.height);
  // Full width is a marker, not a measure, and each type has its own constant for it, so it is
  // translated here instead of cast. DrawBanner later turns the canvas's marker into 1280.
  if (size.width == DirectAdSize::kFullWidth) return {BannerSize::kFullWidth, height};
  return {static_cast<float>(size.width), height};
}

}  // namespace services
