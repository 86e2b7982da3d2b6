// The ad-notice label, decided once per enable by the remote switch IsAdText. Depends on the
// remote configuration's shared instance.
#include "game/frontend/AdText.h"

#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/SceneObject.h"

void AdText::OnEnable() {
  const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
  sceneObject().SetActive(remote && remote->IsAdText);
}
