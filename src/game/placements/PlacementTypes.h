#pragma once
// Registration of the ad placements, rewarded videos, reward overlay and gameplay ad break:
// their scene fields, operations callable by name and the class-wide reset.

namespace engine {
class TypeRegistry;
}

void RegisterPlacementTypes(engine::TypeRegistry& registry);
