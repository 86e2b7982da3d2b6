// Registration of the analytics manager.
#include "game/analytics/AnalyticsTypes.h"

#include "game/LongLived.h"
#include "game/analytics/FirebaseManager.h"
#include "platform/engine/TypeRegistry.h"

// Ties FirebaseManager to the engine's registry. The text "FireBaseInitilization" must stay equal
// to the one the manager passes to Invoke, because its retry finds the operation by that name.
void RegisterAnalyticsTypes(engine::TypeRegistry& registry) {
  registry.OnReset(FirebaseManager::ResetShared);
  registry.Component<FirebaseManager>("FirebaseManager")
      .Op("LogEvent", &FirebaseManager::LogEvent)
      .Op("FireBaseInitilization", &FirebaseManager::FireBaseInitilization)
      .Validate([](const FirebaseManager& f, engine::ValidationReport& report) { long_lived::NeedRootObject(f, report); });
}
