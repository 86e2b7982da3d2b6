#pragma once
// Builds UI elements in code for the window's layout tests.

#include <glm/glm.hpp>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"

namespace window_test {

/// @brief A new object below `parent` carrying a T at `anchor` with `size`, offset by `pos`.
template <class T>
T* AddElement(engine::Engine& e, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
              glm::vec2 size, glm::vec2 pos = {0, 0}) {
  engine::SceneObject& o = e.CreateObject(name, &parent);
  T* element = o.AddComponent<T>();
  element->anchor = anchor;
  element->size = size;
  element->position = pos;
  return element;
}

}  // namespace window_test
