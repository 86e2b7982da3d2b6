// The scene's listener: registers with the engine's audio state while enabled.
#include "platform/engine/AudioListener.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

namespace engine {

void AudioListener::OnEnable() { engine().audio().Register(this); }
void AudioListener::OnDisable() { engine().audio().Unregister(this); }
void AudioListener::OnDestroy() { engine().audio().Unregister(this); }

}  // namespace engine
