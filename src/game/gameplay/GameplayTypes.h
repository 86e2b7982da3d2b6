#pragma once
// Registration of the gameplay components (missions, drop zones, health, play control).

namespace engine {
class TypeRegistry;
}

void RegisterGameplayTypes(engine::TypeRegistry& registry);
