#pragma once
// Draws the 3D view: the scene's shapes lit by a very low ambient light, the lamps (point
// lights) and the flashlight (spot lights), fading into dark fog with distance. One pass,
// lit per pixel by the few lights that reach each draw; needs a current GL context with the
// function table loaded.

#include <map>
#include <memory>
#include <string>

#include "platform/window/DrawList.h"
#include "platform/window/SceneView.h"
#include "platform/window/Shader.h"

namespace engine {

/// @brief The night's look; the defaults make the house dark enough that light matters.
struct Atmosphere {
  glm::vec3 ambient{0.0035f, 0.004f, 0.006f};
  glm::vec3 fogColor{0.0012f, 0.0014f, 0.0024f};
  float fogDensity = 0.11f;  // exponential-squared, per metre
  float exposure = 1.15f;
  float vignette = 0.55f;    // how much the corners darken, 0..1
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(GlFlavor flavor, std::string& error);
  /// @brief Clears to the fog colour and draws `view` into a viewport of `pixels`.
  void Draw(const SceneView& view, glm::ivec2 pixels, float seconds);

  Atmosphere atmosphere;
  /// The player's brightness setting: multiplies the exposure (1 as the house was made).
  float brightness = 1.f;

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    bool closed = true;
  };
  Mesh Upload(const MeshData& data);
  const Mesh& MeshFor(const MeshKey& key);

  ShaderProgram program_;
  std::map<MeshKey, Mesh> meshes_;
  DrawList drawList_;
  struct Uniforms;
  std::unique_ptr<Uniforms> u_;
};

}  // namespace engine
