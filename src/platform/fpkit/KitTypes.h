#pragma once
// Registration of the first-person kit: controller, interactables, pick-up, hands.

namespace engine {
class TypeRegistry;
}

namespace engine {
void RegisterKitTypes(engine::TypeRegistry& registry);
}  // namespace engine
