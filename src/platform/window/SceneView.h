#pragma once
// What one frame of the 3D view contains, read from the scene after the engine's Step:
// the camera, the shapes to draw and the lights. Pure CPU work, so it is tested without a
// screen; the renderer turns it into GL calls.

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/window/Meshes.h"

namespace engine {

class Engine;
class SceneObject;

struct ViewCamera {
  bool present = false;
  const SceneObject* object = nullptr;
  glm::vec3 position{0.f};
  glm::vec3 forward{0.f, 0.f, 1.f};
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  float farClip = 60.f;
};

struct DrawItem {
  ShapeKind shape = ShapeKind::Box;
  float capsuleAspect = 2.f;  // height over diameter in world space (capsules only)
  glm::mat4 model{1.f};
  glm::mat3 normalMatrix{1.f};
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.f};
  glm::vec3 emissive{0.f};
  SurfaceKind surface = SurfaceKind::Plain;  // never Auto: chosen when the view is gathered
  bool onCamera = false;  // carried by the camera's object (the hand, what it holds): casts no shadow
};

struct PointLightData {
  glm::vec3 position{0.f};
  float range = 8.f;
  glm::vec3 color{1.f};  // colour times intensity
};

struct SpotLightData {
  glm::vec3 position{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};
  float range = 8.f;
  float cosOuter = 0.9f;  // cosine of half the cone angle
  float cosInner = 0.95f;
  glm::vec3 color{1.f};
  bool onCamera = false;  // the flashlight: on the camera's object or below it
};

struct SceneView {
  static constexpr std::size_t kMaxPointLights = 16;
  static constexpr std::size_t kMaxSpotLights = 4;

  ViewCamera camera;
  std::vector<DrawItem> items;
  std::vector<PointLightData> points;  // nearest to the camera first, at most kMaxPointLights
  std::vector<SpotLightData> spots;    // the camera's own first, at most kMaxSpotLights
  std::size_t unknownShapes = 0;       // renderers with a shape name not drawn
};

/// @brief Reads the scene: the first enabled Camera on an active object, every enabled
/// MeshRenderer and Light on an active object (templates never). `aspect` is width/height.
/// A material that leaves its surface to the renderer gets ChooseSurface's.
[[nodiscard]] SceneView GatherSceneView(const Engine& engine, float aspect);

}  // namespace engine
