#pragma once
// ScriptedServices: installs a scripted stand-in of every outside service on an engine (tests)
// and keeps typed handles to them, with the service log captured in memory.
//
//   engine::Engine e;
//   services::ScriptedServices s(e);
//   ... game code calls ServicesOf(e).mediation().LoadInterstitial(unit) ...
//   EXPECT_EQ(s.mediation().Calls().back(), "LoadInterstitial " + unit);
//   s.mediation().FireLoaded(services::MediationAdFormat::Interstitial, unit);
//   e.Step(1.f / 60.f);  // the notification reaches the game in this frame
//
// The engine owns the stand-ins: declare the engine first, so these handles never outlive them.

#include <memory>

#include "platform/services/ServiceSet.h"
#include "platform/services/scripted/ScriptedAnalyticsSdk.h"
#include "platform/services/scripted/ScriptedAttributionReporter.h"
#include "platform/services/scripted/ScriptedDirectNetwork.h"
#include "platform/services/scripted/ScriptedMediationNetwork.h"
#include "platform/services/scripted/ScriptedRemoteConfigClient.h"
#include "platform/services/scripted/ScriptedServicesInitializer.h"

namespace services {

class ScriptedServices {
 public:
  /// @brief Builds the scripted set and installs it on `engine` (replacing any other).
  explicit ScriptedServices(engine::Engine& engine);

  [[nodiscard]] ScriptedServicesInitializer& initializer() const { return *initializer_; }
  [[nodiscard]] ScriptedRemoteConfigClient& remoteConfig() const { return *remoteConfig_; }
  [[nodiscard]] ScriptedAnalyticsSdk& analytics() const { return *analytics_; }
  [[nodiscard]] ScriptedAttributionReporter& attribution() const { return *attribution_; }
  [[nodiscard]] ScriptedMediationNetwork& mediation() const { return *mediation_; }
  [[nodiscard]] ScriptedDirectNetwork& direct() const { return *direct_; }
  [[nodiscard]] ServiceLog& log() const { return *log_; }
  /// @brief Every service-log line so far.
  [[nodiscard]] const MemoryServiceLogSink& logLines() const { return *lines_; }

 private:
  std::shared_ptr<ServiceLog> log_;
  std::shared_ptr<MemoryServiceLogSink> lines_;
  ScriptedServicesInitializer* initializer_ = nullptr;
  ScriptedRemoteConfigClient* remoteConfig_ = nullptr;
  ScriptedAnalyticsSdk* analytics_ = nullptr;
  ScriptedAttributionReporter* attribution_ = nullptr;
  ScriptedMediationNetwork* mediation_ = nullptr;
  ScriptedDirectNetwork* direct_ = nullptr;
};

}  // namespace services
