// The run's service set and how a component reaches it through the engine.
#include "platform/services/ServiceSet.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace services {

ServiceSet::ServiceSet(Members members) : m_(std::move(members)) {
  auto need = [](bool present, const char* what) {
    if (!present) throw std::invalid_argument(std::string("ServiceSet: no ") + what + " given");
  };
  need(m_.log != nullptr, "service log");
  need(m_.initializer != nullptr, "services initialiser");
  need(m_.remoteConfig != nullptr, "remote-configuration client");
  need(m_.analytics != nullptr, "analytics");
  need(m_.attribution != nullptr, "attribution reporter");
  need(m_.mediation != nullptr, "mediation network");
  need(m_.direct != nullptr, "direct network");
}

// The stand-ins go before the log they write to.
ServiceSet::~ServiceSet() {
  m_.direct.reset();
  m_.mediation.reset();
  m_.attribution.reset();
  m_.analytics.reset();
  m_.remoteConfig.reset();
  m_.initializer.reset();
}

ServiceSet& ServicesOf(engine::Engine& engine) {
  if (!engine.serviceSet()) engine.SetServiceSet(MakeQuietServiceSet(engine));
  return *engine.serviceSet();
}

}  // namespace services
