// Readable names of the services' enumerations and records, for log lines and service-log
// lines. One switch per enumeration, next to nothing else.
#include <fmt/format.h>

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/DirectTypes.h"
#include "platform/services/MediationNetwork.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/RemoteConfigKey.h"

namespace services {

// Maps enumeration values to fixed text, and a mediation format to its event group. The switches
// have no default label, so a compiler can warn when an enumerator is added without a case. A
// value outside the enumeration, such as one cast from an integer, falls past the switch to a
// fallback: "?" for most names, the number for mediation error codes, appOpen for event groups.
// The returned views point at string literals and stay valid for the whole run.
std::string_view MediationScreenPositionName(MediationScreenPosition position) {
  switch (position) {
    case MediationScreenPosition::TopLeft: return "TopLeft";
    case MediationScreenPosition::TopCenter: return "TopCenter";
    case MediationScreenPosition::TopRight: return "TopRight";
    case MediationScreenPosition::Centered: return "Centered";
    case MediationScreenPosition::CenterLeft: return "CenterLeft";
    case MediationScreenPosition::CenterRight: return "CenterRight";
    case MediationScreenPosition::BottomLeft: return "BottomLeft";
    case MediationScreenPosition::BottomCenter: return "BottomCenter";
    case MediationScreenPosition::BottomRight: return "BottomRight";
  }
  return "?";
}

// These tags start in lower case, unlike the position names, and match the names of the event
// members that EventsOf picks from.
std::string_view MediationAdFormatName(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Banner: return "banner";
    case MediationAdFormat::MRec: return "mrec";
    case MediationAdFormat::Interstitial: return "interstitial";
    case MediationAdFormat::Rewarded: return "rewarded";
    case MediationAdFormat::AppOpen: return "appOpen";
  }
  return "?";
}

// Returns an owning string, unlike its neighbours, because the fallback text is built at run time
// and a view of it would dangle.
std::string MediationErrorCodeName(MediationErrorCode code) {
  switch (code) {
    case MediationErrorCode::Unspecified: return "Unspecified";
    case MediationErrorCode::NoFill: return "NoFill";
    case MediationErrorCode::AdLoadFailed: return "AdLoadFailed";
    case MediationErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case MediationErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case MediationErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    case MediationErrorCode::NetworkError: return "NetworkError";
    case MediationErrorCode::NetworkTimeout: return "NetworkTimeout";
    case MediationErrorCode::NoNetwork: return "NoNetwork";
    case MediationErrorCode::InvalidAdUnit: return "InvalidAdUnit";
    case MediationErrorCode::SdkNotInitialized: return "SdkNotInitialized";
  }
  // An unlisted code keeps its number, so the log still tells one from another: a code of 12345
  // that has no case reads "12345".
  return std::to_string(static_cast<std::int32_t>(code));
}

// Gives the caller a reference to this network's own event group, so subscribing or firing through
// it acts on the same object as using the member directly. The reference is valid only as long as
// the network.
MediationAdEvents& MediationNetwork::EventsOf(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Banner: return banner;
    case MediationAdFormat::MRec: return mrec;
    case MediationAdFormat::Interstitial: return interstitial;
    case MediationAdFormat::Rewarded: return rewarded;
    // Leaves the switch for the return below, which serves this format and also gives an
    // out-of-range value something to refer to.
    case MediationAdFormat::AppOpen: break;
  }
  return appOpen;
}

std::string_view DirectAdPositionName(DirectAdPosition position) {
  switch (position) {
    case DirectAdPosition::Top: return "Top";
    case DirectAdPosition::Bottom: return "Bottom";
    case DirectAdPosition::TopLeft: return "TopLeft";
    case DirectAdPosition::TopRight: return "TopRight";
    case DirectAdPosition::BottomLeft: return "BottomLeft";
    case DirectAdPosition::BottomRight: return "BottomRight";
    case DirectAdPosition::Center: return "Center";
  }
  return "?";
}

std::string_view DirectAdValuePrecisionName(DirectAdValuePrecision precision) {
  switch (precision) {
    case DirectAdValuePrecision::Unknown: return "Unknown";
    case DirectAdValuePrecision::Estimated: return "Estimated";
    case DirectAdValuePrecision::PublisherProvided: return "PublisherProvided";
    case DirectAdValuePrecision::Precise: return "Precise";
  }
  return "?";
}

// Writes width, "x", height, with "adaptive " in front for anchored adaptive sizes only. A 320 by
// 50 adaptive size reads "adaptive 320x50"; the same sides with another kind read "320x50".
std::string DirectAdSizeText(const DirectAdSize& size) {
  // kFullWidth is a marker and not a length, so it is written as a word; the test applies to the
  // height as well.
  auto side = [](int v) { return v == DirectAdSize::kFullWidth ? std::string("full") : std::to_string(v); };
  std::string dims = side(size.width) + "x" + side(size.height);
  return size.kind == DirectAdSizeKind::AnchoredAdaptive ? "adaptive " + dims : dims;
}

// Tells which source the values came from; ConfigRequestStatusName covers how the request ended,
// and a ConfigResponse carries both.
std::string_view ConfigOriginName(ConfigOrigin origin) {
  switch (origin) {
    case ConfigOrigin::Default: return "default";
    case ConfigOrigin::Cached: return "cached";
    case ConfigOrigin::Remote: return "remote";
  }
  return "?";
}

// The article is part of the text so that a message can place it straight after a word such as
// "expected".
std::string_view RemoteConfigValueTypeText(RemoteConfigValueType type) {
  switch (type) {
    case RemoteConfigValueType::Bool: return "a boolean";
    case RemoteConfigValueType::Float: return "a number";
    case RemoteConfigValueType::String: return "a string";
  }
  return "?";
}

// Pending is also the initial status of a ConfigResponse, so "pending" can mean that nobody has
// filled the record in.
std::string_view ConfigRequestStatusName(ConfigRequestStatus status) {
  switch (status) {
    case ConfigRequestStatus::Pending: return "pending";
    case ConfigRequestStatus::Success: return "success";
    case ConfigRequestStatus::Failed: return "failed";
  }
  return "?";
}

// The scripted analytics platform puts this name after "dependencyCheck " in its notification
// line, so changing a text here changes what tests may look for in the log.
std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

}  // namespace services
