// Registration of the spawn and escape switch.
#include "game/hazards/SwitchTypes.h"

#include "platform/engine/TypeRegistry.h"


void RegisterSwitchTypes(engine::TypeRegistry& registry) {
  (void)registry;
}

