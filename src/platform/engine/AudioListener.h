#pragma once
// The ears of the scene: placed audio sources are panned and attenuated by where they are
// relative to the object that carries the enabled listener (the player's camera).

#include "platform/engine/Component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  /// Enabled: becomes the scene's listener (the newest enabled one wins).
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
