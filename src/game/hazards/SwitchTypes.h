#pragma once
// Registration of the spawn and escape switch.

namespace engine {
class TypeRegistry;
}


void RegisterSwitchTypes(engine::TypeRegistry& registry);

