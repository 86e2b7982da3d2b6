#pragma once
// Registration of the chasing enemy, the ghost and the rats.

namespace engine {
class TypeRegistry;
}


void RegisterEnemyTypes(engine::TypeRegistry& registry);

