#pragma once
// The game's component types, registered with the engine's type registry in one place.

namespace engine {
class TypeRegistry;
}

/// @brief Registers every game component, record and operation callable by name.
void RegisterGameTypes(engine::TypeRegistry& registry);
