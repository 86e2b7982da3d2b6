// Registration of the chasing enemy, the ghost and the rats.
#include "game/hazards/EnemyTypes.h"

#include "platform/engine/TypeRegistry.h"


void RegisterEnemyTypes(engine::TypeRegistry& registry) {
  (void)registry;
}

