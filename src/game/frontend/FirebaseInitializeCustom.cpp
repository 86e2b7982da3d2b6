// The boot step: schedules the move to "Splash" by name, so the delay runs on scaled time
// like every other timed start-up step. Depends on the engine's delayed calls and scenes.
#include "game/frontend/FirebaseInitializeCustom.h"

#include "platform/engine/Engine.h"

void FirebaseInitializeCustom::Start() { Invoke("InitializeFirebase", loadAfter); }

void FirebaseInitializeCustom::InitializeFirebase() { engine().scenes().LoadScene("Splash"); }
