#pragma once
// ServiceSet: the outside services of one run, owned by the engine (Engine::SetServiceSet).
// The app installs the simulated set, tests the scripted one (ScriptedServices); a component
// reaches the run's set through ServicesOf(engine()). When nothing was installed, the quiet
// set answers: every call does nothing, no notification ever comes, nothing is logged.

#include <memory>

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/AttributionReporter.h"
#include "platform/services/DirectNetwork.h"
#include "platform/services/MediationNetwork.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/ServicesInitializer.h"

namespace engine {
class Engine;
}

namespace services {

class ServiceSet {
 public:
  struct Members {
    std::shared_ptr<ServiceLog> log;
    std::unique_ptr<ServicesInitializer> initializer;
    std::unique_ptr<RemoteConfigClient> remoteConfig;
    std::unique_ptr<AnalyticsSdk> analytics;
    std::unique_ptr<AttributionReporter> attribution;
    std::unique_ptr<MediationNetwork> mediation;
    std::unique_ptr<DirectNetwork> direct;
  };

  /// @brief Every member must be given; throws std::invalid_argument naming a missing one.
  explicit ServiceSet(Members members);
  ~ServiceSet();
  ServiceSet(const ServiceSet&) = delete;
  ServiceSet& operator=(const ServiceSet&) = delete;

  [[nodiscard]] ServiceLog& log() { return *m_.log; }
  [[nodiscard]] const std::shared_ptr<ServiceLog>& sharedLog() const { return m_.log; }
  [[nodiscard]] ServicesInitializer& initializer() { return *m_.initializer; }
  [[nodiscard]] RemoteConfigClient& remoteConfig() { return *m_.remoteConfig; }
  [[nodiscard]] AnalyticsSdk& analytics() { return *m_.analytics; }
  [[nodiscard]] AttributionReporter& attribution() { return *m_.attribution; }
  [[nodiscard]] MediationNetwork& mediation() { return *m_.mediation; }
  [[nodiscard]] DirectNetwork& direct() { return *m_.direct; }

 private:
  Members m_;
};

/// @brief The run's services: the installed set, else the quiet set (installed on first use).
[[nodiscard]] ServiceSet& ServicesOf(engine::Engine& engine);
/// @brief Services that do nothing and log nothing.
[[nodiscard]] std::shared_ptr<ServiceSet> MakeQuietServiceSet(engine::Engine& engine);

}  // namespace services
