// Registration of the remote switches; the fields come from the one key table.
#include "game/remoteconfig/RemoteConfigTypes.h"

#include "game/LongLived.h"
#include "game/ads/Ads_Manager.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/TypeRegistry.h"

namespace {

// Declares the remote switches to the engine: class-wide reset, ad manager link, one scene field
// per key, and a check that applies the root-object rule and reports a missing link.
void CheckRemote(const RemoteConfigurationSetting& r, engine::ValidationReport& report) {
  long_lived::NeedRootObject(r, report);
  if (!r.adsManager) report.Problem(r, "adsManager is not set: the ad networks would never be started");
}

}  // namespace

void RegisterRemoteConfigTypes(engine::TypeRegistry& registry) {
  registry.OnReset(RemoteConfigurationSetting::ResetShared);
  auto type = registry.Component<RemoteConfigurationSetting>("RemoteConfigurationSetting");
  type.Field("adsManager", &RemoteConfigurationSetting::adsManager);
  // The fetch handler copies from this same table, so a key added there also becomes a scene
  // field; its type picks the member pointer that is set.
  for (const RemoteConfigKey& key : RemoteConfigurationSetting::Keys()) {
    if (key.type == RemoteConfigKeyType::Bool)
      type.Field(key.name, key.boolField);
    else
      type.Field(key.name, key.floatField);
  }
  type.Validate(CheckRemote);
}
