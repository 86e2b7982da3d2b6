#pragma once
// What the renderer draws of the 3D scene: shapes with materials, and lights. Components only
// hold state; drawing happens in the window backend.

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  std::string shape = "box";  // box, plane, cylinder, sphere, capsule
  std::shared_ptr<const Material> material;
  glm::vec3 size{1.f};  // shape size in local units before the object's scale
  glm::vec3 offset{0.f};
};

class Light final : public Component {
 public:
  std::string type = "point";  // point, spot; "lightType" in scene files
  glm::vec3 color{1.f, 0.9f, 0.7f};
  float intensity = 1.f;
  float range = 8.f;
  float spotAngle = 45.f;  // degrees, full cone
};

/// @brief Where the player's eyes are; the renderer looks through the first enabled one.
class Camera final : public Component {
 public:
  float fieldOfView = 70.f;
  float nearClip = 0.05f;
  float farClip = 60.f;
};

}  // namespace engine
