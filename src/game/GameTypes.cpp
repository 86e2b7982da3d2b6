// One table of the game's registrations: each subsystem folder adds its own function here.
#include "game/GameTypes.h"

#include "platform/engine/TypeRegistry.h"

void RegisterGameTypes(engine::TypeRegistry& registry) {
  (void)registry;
}
