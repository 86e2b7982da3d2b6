#pragma once
// Registration of the start-up screens, consent, main menu, wallet and small screen parts.

namespace engine {
class TypeRegistry;
}

void RegisterFrontendTypes(engine::TypeRegistry& registry);
