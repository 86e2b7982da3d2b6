#pragma once
// The records of the direct (single-network) ad SDK: requests, sizes and positions, errors,
// paid values, adapter response information and the start-up adapter-status map.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

/// @brief A fresh request for every load; the game sends it empty.
struct DirectAdRequest {
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;
};

/// @brief Where the direct network places a banner view.
enum class DirectAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
[[nodiscard]] std::string_view DirectAdPositionName(DirectAdPosition position);

enum class DirectAdSizeKind { Standard, Smart, Leaderboard, MediumRectangle, AnchoredAdaptive, Custom };

/// @brief A banner size in density-independent pixels; width kFullWidth means the screen's width.
struct DirectAdSize {
  static constexpr int kFullWidth = -1;
  DirectAdSizeKind kind = DirectAdSizeKind::Standard;
  int width = 320;
  int height = 50;

  [[nodiscard]] static DirectAdSize Banner() { return {DirectAdSizeKind::Standard, 320, 50}; }
  [[nodiscard]] static DirectAdSize SmartBanner() { return {DirectAdSizeKind::Smart, kFullWidth, 50}; }
  [[nodiscard]] static DirectAdSize Leaderboard() { return {DirectAdSizeKind::Leaderboard, 728, 90}; }
  [[nodiscard]] static DirectAdSize MediumRectangle() { return {DirectAdSizeKind::MediumRectangle, 300, 250}; }
  friend bool operator==(const DirectAdSize&, const DirectAdSize&) = default;
};
/// @brief "320x50", "fullx50", "adaptive fullx50", ...
[[nodiscard]] std::string DirectAdSizeText(const DirectAdSize& size);

/// @brief Which adapter served an ad (the ad source the analytics event names).
struct DirectAdapterResponseInfo {
  std::string adapterClassName;
  std::string adSourceName;
  std::string adSourceId;
};

/// @brief Why a show failed; the game reads the message.
struct DirectAdError {
  std::int32_t code = 0;
  std::string domain;
  std::string message;
};

/// @brief Why a load failed, with the response when the network got one.
struct DirectLoadAdError : DirectAdError {
  std::optional<DirectAdapterResponseInfo> responseInfo;
};

enum class DirectAdValuePrecision { Unknown, Estimated, PublisherProvided, Precise };
/// @brief "Unknown", "Estimated", "PublisherProvided", "Precise".
[[nodiscard]] std::string_view DirectAdValuePrecisionName(DirectAdValuePrecision precision);

/// @brief What one paid event earned: micro-units of the currency (1,500,000 is 1.5).
struct DirectAdValue {
  std::int64_t valueMicros = 0;
  std::optional<std::string> currencyCode;
  DirectAdValuePrecision precision = DirectAdValuePrecision::Unknown;
};

/// @brief Start-up state of one adapter. Other values than these two may come and are ignored.
enum class DirectAdapterState : std::int32_t { NotReady = 0, Ready = 1 };

struct DirectAdapterStatus {
  DirectAdapterState initializationState = DirectAdapterState::NotReady;
  std::string description;
  int latencyMillis = 0;
};

/// @brief The adapter-status map, keyed by adapter class name, in the network's own order.
struct DirectInitializationStatus {
  std::vector<std::pair<std::string, DirectAdapterStatus>> adapters;
};

}  // namespace services
