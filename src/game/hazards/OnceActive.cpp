// The x-ray marker's flag: "xray" = 1 in Prefs whenever the marker becomes enabled.
#include "game/hazards/OnceActive.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

void OnceActive::OnEnable() { engine().prefs().SetInt("xray", 1); }
