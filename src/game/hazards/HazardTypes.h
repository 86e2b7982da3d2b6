#pragma once
// Registration of the hazards and level mechanics (enemies, rats, triggers, sequences, switches).

namespace engine {
class TypeRegistry;
}

void RegisterHazardTypes(engine::TypeRegistry& registry);
