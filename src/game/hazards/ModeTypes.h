#pragma once
// Registration of the game-mode selection of the gameplay scene.

namespace engine {
class TypeRegistry;
}

void RegisterModeTypes(engine::TypeRegistry& registry);
