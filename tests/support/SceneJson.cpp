// Scene JSON editing for tests; see the header.
#include "support/SceneJson.h"

#include <stdexcept>

using nlohmann::json;

namespace testing_support {

// Finds pieces of a scene by name and hands back references into the caller's JSON, so edits land
// in the scene itself. ObjectAt goes down one "children" list per path part, and RemoveObject uses
// it to reach the parent's list before erasing there. An erase shifts the later elements of that
// array, so look up references into it again afterwards.
json Ref(const std::string& path) { return {{"ref", path}}; }

json& ObjectAt(json& scene, const std::string& path) {
  json* list = &scene["objects"];
  std::size_t start = 0;
  while (true) {
    // For "Root/Child", start 0 finds the slash at 4 and takes "Root"; start 5 finds none and
    // takes "Child".
    const auto slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    json* found = nullptr;
    for (json& o : *list)
      if (o["name"] == name) found = &o;
    if (!found) throw std::runtime_error("no object " + path);
    if (slash == std::string::npos) return *found;
    // On an object without "children", operator[] adds a null, which loops as empty, so the next
    // name throws.
    list = &(*found)["children"];
    start = slash + 1;
  }
}

json& ComponentOf(json& object, const std::string& type) {
  for (json& c : object["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error("no component " + type);
}

void RemoveObject(json& scene, const std::string& path) {
  const auto slash = path.rfind('/');
  json& list = slash == std::string::npos ? scene["objects"] : ObjectAt(scene, path.substr(0, slash))["children"];
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)["name"] == name) {
      list.erase(it);
      return;
    }
  throw std::runtime_error("no object " + path);
}

void RemoveComponent(json& object, const std::string& type) {
  json& list = object["components"];
  for (auto it = list.begin(); it != list.end(); ++it)
    if ((*it)["type"] == type) {
      list.erase(it);
      return;
    }
  throw std::runtime_error("no component " + type);
}

}  // namespace testing_support
