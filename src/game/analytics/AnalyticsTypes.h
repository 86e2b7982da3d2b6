#pragma once
// Registration of the analytics manager: its operations callable by name (its own retry among
// them), the class-wide reset and its scene check.

namespace engine {
class TypeRegistry;
}

void RegisterAnalyticsTypes(engine::TypeRegistry& registry);
