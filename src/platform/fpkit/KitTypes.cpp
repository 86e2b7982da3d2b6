// Registration of the first-person kit: controller, interactables, pick-up, hands.
#include "platform/fpkit/KitTypes.h"

#include "platform/engine/TypeRegistry.h"

namespace engine {
void RegisterKitTypes(engine::TypeRegistry& registry) {
  (void)registry;
}
}  // namespace engine
