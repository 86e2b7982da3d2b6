// Timed switch-off: each enable schedules `offtime` (hide) and/or `offtime1` (destroy) by name,
// `time` seconds of scaled time later, so a panel becomes a message that goes away by itself.
#include "game/hazards/offobject.h"

#include "platform/engine/Engine.h"

void offobject::OnEnable() {
  // A switch-off still pending from an earlier showing would cut this one short; each
  // showing gets its full `time`.
  if (off) {
    CancelInvoke("offtime");
    Invoke("offtime", time);
  }
  if (destory) {
    CancelInvoke("offtime1");
    Invoke("offtime1", time);
  }
}

void offobject::offtime() { sceneObject().SetActive(false); }

void offobject::offtime1() { engine().Destroy(&sceneObject()); }
