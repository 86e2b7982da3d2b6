// Registers the gameplay components, their fields and their operations callable by name.
#include "game/gameplay/GameplayTypes.h"

#include "platform/engine/TypeRegistry.h"

void RegisterGameplayTypes(engine::TypeRegistry& registry) {
  (void)registry;
}
