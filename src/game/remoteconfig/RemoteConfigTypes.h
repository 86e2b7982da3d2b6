#pragma once
// Registration of the remote switches: every configuration key as a field with its start
// value, the link to the ad manager, the class-wide reset and the scene checks.

namespace engine {
class TypeRegistry;
}

void RegisterRemoteConfigTypes(engine::TypeRegistry& registry);
