#pragma once
// Registration of the ad manager: its scene fields, its operations callable by name, the
// enumerations its fields use, the class-wide reset and its scene checks.

namespace engine {
class TypeRegistry;
}

void RegisterAdsTypes(engine::TypeRegistry& registry);
