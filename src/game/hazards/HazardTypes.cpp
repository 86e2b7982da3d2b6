// Registers the hazards and level-mechanics components, their fields and operations.
#include "game/hazards/HazardTypes.h"

#include "platform/engine/TypeRegistry.h"

void RegisterHazardTypes(engine::TypeRegistry& registry) {
  (void)registry;
}
