#pragma once
// FirebaseManager: the game's one analytics component. It checks that the analytics platform
// can run on the device (a check the platform may also repair), keeps the resulting status,
// sends named events only while analytics is available, and turns one ad impression of either
// ad service into the event "ad_impression" with six parameters. It survives scene loads from
// its creation; a later copy removes itself.
//
// Threads: the dependency check's completion may come on a worker thread. It only stores the
// status (atomically); everything else it leads to is posted to the main loop.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/DirectTypes.h"
#include "platform/services/MediationTypes.h"

namespace engine {
class TypeRegistry;
}

class FirebaseManager final : public engine::Component {
 public:
  /// The one live manager.
  static engine::Ref<FirebaseManager> instance;
  static void ResetShared();

  /// Once at creation: the first one survives scene loads, a later copy removes itself.
  void Awake() override;
  /// Before the first frame: FireBaseInitilization.
  void Start() override;

  /// @brief Sends the event `name` without parameters while analytics is available; dropped
  /// silently otherwise. Platform errors stay inside.
  void LogEvent(std::string name);
  /// @brief "ad_impression" for a mediation-network impression, unless its network is
  /// "Google AdMob" (in any case). Does not wait for the dependency check.
  void FireBaseTrackMaxAdImpression(const services::MediationAdInfo& impressionData);
  /// @brief "ad_impression" for a direct-network paid value (micro-units become units).
  /// Does not wait for the dependency check.
  void FireBaseTrackAdmobAdImpression(const services::DirectAdValue& adValue,
                                      const std::optional<services::DirectAdapterResponseInfo>& adapterInfo,
                                      const std::optional<std::string>& adUnitId,
                                      const std::optional<std::string>& adFormat);

 private:
  friend void RegisterAnalyticsTypes(engine::TypeRegistry& registry);
  using Status = std::atomic<services::DependencyStatus>;

  /// @brief Starts the dependency check; also its own retry, scheduled by name.
  void FireBaseInitilization();
  /// @brief The main-loop half of the check's completion.
  void OnDependencyCheckDone(const services::DependencyCheckResult& result);
  void SendImpression(const std::vector<services::AnalyticsParameter>& parameters);
  /// @brief The manager's diagnostics hook: discards what it is handed.
  void DebugLog(const std::string& Name);

  // Shared with a completion that may outlive this component and run on another thread.
  std::shared_ptr<Status> dependencyStatus = std::make_shared<Status>(services::DependencyStatus::UnavailableOther);
};
