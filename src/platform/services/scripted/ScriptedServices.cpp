// Builds and installs the scripted service set (tests).
#include "platform/services/scripted/ScriptedServices.h"

#include "platform/engine/Engine.h"

namespace services {

namespace {
// Builds six scripted services on one shared log and the engine's poster, then hands them to the
// engine as a ServiceSet. Make notes each raw pointer before its unique_ptr is passed on, so the
// handles stay valid only as long as those services live.
template <class T>
std::unique_ptr<T> Make(engine::Engine& e, const std::shared_ptr<ServiceLog>& log, T*& handle) {
  auto p = std::make_unique<T>(e.poster(), log);
  handle = p.get();
  return p;
}
}  // namespace

ScriptedServices::ScriptedServices(engine::Engine& engine)
    : log_(std::make_shared<ServiceLog>(ServiceLog::GameTimeOf(engine))),
      lines_(std::make_shared<MemoryServiceLogSink>()) {
  // Attached before any service exists, so no line of theirs can miss it.
  log_->AddSink(lines_);
  ServiceSet::Members m;
  m.log = log_;
  m.initializer = Make(engine, log_, initializer_);
  m.remoteConfig = Make(engine, log_, remoteConfig_);
  m.analytics = Make(engine, log_, analytics_);
  m.attribution = Make(engine, log_, attribution_);
  m.mediation = Make(engine, log_, mediation_);
  m.direct = Make(engine, log_, direct_);
  engine.SetServiceSet(std::make_shared<ServiceSet>(std::move(m)));
}

}  // namespace services
