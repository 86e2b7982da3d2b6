// The analytics manager: single instance, the dependency check with its 3-second retry after
// an error, and the events it sends. Depends on the analytics platform, the engine's poster
// (to bring a worker thread's completion to the main loop) and its delayed calls.
#include "game/analytics/FirebaseManager.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

#include "game/LongLived.h"
#include "platform/engine/Engine.h"
#include "platform/services/ServiceSet.h"

// Start launches the dependency check, and its completion writes the outcome to a shared atomic
// status before posting the rest to the main loop. There OnDependencyCheckDone turns collection
// on, schedules another check after a failure, or leaves analytics off. LogEvent reads the status
// first and drops events until it is Available. The two impression methods skip that gate, build
// the same parameter list and meet in SendImpression.
engine::Ref<FirebaseManager> FirebaseManager::instance;

namespace {

constexpr const char* kImpressionEvent = "ad_impression";
constexpr const char* kUnknown = "unknown";
constexpr const char* kDollars = "USD";
constexpr std::string_view kDirectNetworkName = "Google AdMob";
constexpr float kRetrySeconds = 3.f;
constexpr double kMicrosPerUnit = 1'000'000.0;

// Folds only the ASCII letters A to Z, so the result does not depend on the locale. The sizes are
// compared first because std::equal reads as many characters from b as a has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

// An empty text counts as a missing one, so the parameter never goes out blank.
std::string OrUnknown(const std::optional<std::string>& text) { return text && !text->empty() ? *text : kUnknown; }

/// The six parameters of "ad_impression", in their order.
std::vector<services::AnalyticsParameter> ImpressionParameters(std::string platform, std::string source,
                                                               std::string unit, std::string format,
                                                               std::string currency, double value) {
  // The first five arguments are all strings, so a swapped pair at a call would still compile;
  // only the value is numeric.
  return {{"ad_platform", std::move(platform)}, {"ad_source", std::move(source)}, {"ad_unit_name", std::move(unit)},
          {"ad_format", std::move(format)},     {"currency", std::move(currency)}, {"value", value}};
}

}  // namespace

void FirebaseManager::ResetShared() { instance = nullptr; }

// The result of KeepFirst is dropped here; Start finds out for itself whether this copy is being
// removed.
void FirebaseManager::Awake() { (void)long_lived::KeepFirst(*this, instance); }

void FirebaseManager::Start() {
  if (sceneObject().IsDestroyRequested()) return;  // a later copy on its way out
  FireBaseInitilization();
}

void FirebaseManager::FireBaseInitilization() {
  // Everything the completion needs is copied into locals, so the lambda does not capture this and
  // can run after the manager is gone.
  std::shared_ptr<Status> status = dependencyStatus;
  engine::Poster poster = engine().poster();
  engine::Ref<FirebaseManager> self(this);
  services::ServicesOf(engine()).analytics().CheckAndFixDependencies(
      [status, poster, self](const services::DependencyCheckResult& result) {
        // Possibly a worker thread: store the status, hand the rest to the main loop.
        if (!result.failed) status->store(result.status);
        // The result is captured by value because the reference is only a parameter of the outer
        // callback, while the posted step runs later. The manager is looked up again there, and a
        // destroyed one ends the chain quietly.
        poster.Post([self, result] {
          if (FirebaseManager* manager = self.Get()) manager->OnDependencyCheckDone(result);
        });
      });
}

void FirebaseManager::OnDependencyCheckDone(const services::DependencyCheckResult& result) {
  // A failed check leaves the stored status as it was, at first UnavailableOther. Only this branch
  // retries, with no limit on attempts; a check that completes with an unavailable status is
  // final.
  if (result.failed) {
    DebugLog("analytics dependency check failed: " + result.error);
    Invoke("FireBaseInitilization", kRetrySeconds);
    return;
  }
  if (result.status == services::DependencyStatus::Available) {
    services::AnalyticsSdk& analytics = services::ServicesOf(engine()).analytics();
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.BringUpDefaultApp();
  } else {
    DebugLog("analytics is not available: " + std::string(services::DependencyStatusName(result.status)));
  }
}

void FirebaseManager::LogEvent(std::string name) {
  // Events that arrive before the check has succeeded are dropped, not queued for later.
  if (dependencyStatus->load() != services::DependencyStatus::Available) return;
  try {
    services::ServicesOf(engine()).analytics().LogEvent(name);
  } catch (const std::exception& e) {
    DebugLog("analytics event failed: " + std::string(e.what()));
  }
}

void FirebaseManager::FireBaseTrackMaxAdImpression(const services::MediationAdInfo& impressionData) {
  // Impressions the mediation network served through the direct network send nothing here.
  if (impressionData.networkName && EqualsIgnoringCase(*impressionData.networkName, kDirectNetworkName)) return;
  // The revenue goes out unscaled and labelled as dollars, unlike the direct network's value,
  // which arrives in micro-units.
  SendImpression(ImpressionParameters("AppLovin", OrUnknown(impressionData.networkName),
                                      OrUnknown(impressionData.adUnitIdentifier), OrUnknown(impressionData.adFormat),
                                      kDollars, impressionData.revenue));
}

void FirebaseManager::FireBaseTrackAdmobAdImpression(
    const services::DirectAdValue& adValue, const std::optional<services::DirectAdapterResponseInfo>& adapterInfo,
    const std::optional<std::string>& adUnitId, const std::optional<std::string>& adFormat) {
  // The division is done in double, so fractions of a unit survive: 2,500 micro-units become
  // 0.0025.
  const double value = static_cast<double>(adValue.valueMicros) / kMicrosPerUnit;
  // Missing adapter info and an empty source name both end up as "unknown" through OrUnknown.
  const std::optional<std::string> source =
      adapterInfo ? std::optional<std::string>(adapterInfo->adSourceName) : std::nullopt;
  // Without a currency code the amount is labelled USD; no conversion takes place.
  const std::string currency =
      adValue.currencyCode && !adValue.currencyCode->empty() ? *adValue.currencyCode : kDollars;
  SendImpression(
      ImpressionParameters("AdMob", OrUnknown(source), OrUnknown(adUnitId), OrUnknown(adFormat), currency, value));
}

// Standard exceptions end here, so a failed event does not reach the ad code that reported the
// impression.
void FirebaseManager::SendImpression(const std::vector<services::AnalyticsParameter>& parameters) {
  try {
    services::ServicesOf(engine()).analytics().LogEvent(kImpressionEvent, parameters);
  } catch (const std::exception& e) {
    DebugLog("ad impression event failed: " + std::string(e.what()));
  }
}

// The cast to void only marks the parameter as used.
void FirebaseManager::DebugLog(const std::string& Name) { (void)Name; }
