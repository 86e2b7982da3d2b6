#pragma once
// Editing a scene held as JSON before it is staged: find an object by its path or a
// component by its type, take either out, write a link. Tests start from a whole level and
// break one piece of it. A piece that is not there throws, naming it.

#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

/// @brief A link to a scene object: {"ref": path}.
[[nodiscard]] nlohmann::json Ref(const std::string& path);
/// @brief The object at `path` ("Root/Child") among the scene's "objects".
nlohmann::json& ObjectAt(nlohmann::json& scene, const std::string& path);
/// @brief The first component of `type` on an object.
nlohmann::json& ComponentOf(nlohmann::json& object, const std::string& type);
void RemoveObject(nlohmann::json& scene, const std::string& path);
void RemoveComponent(nlohmann::json& object, const std::string& type);

}  // namespace testing_support
