// The timed loading screen: one run of the shared loading routine, started before the first
// frame. Depends on the gameplay folder's loading routine and the engine's UI model.
#include "game/frontend/Splash.h"

#include "game/gameplay/LoadingRoutine.h"
#include "platform/engine/Engine.h"

void Splash::Start() { StartTask(LoadingScene(scene)); }

engine::FrameTask Splash::LoadingScene(int target) {
  return LoadingRoutine(engine(), nullptr, FillBar, percentageText, timeToLoad, target);
}
