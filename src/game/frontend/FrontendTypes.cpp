// Registration of the start-up screens, consent, main menu, wallet and small screen parts.
#include "game/frontend/FrontendTypes.h"

#include "platform/engine/TypeRegistry.h"


void RegisterFrontendTypes(engine::TypeRegistry& registry) {
  (void)registry;
}

