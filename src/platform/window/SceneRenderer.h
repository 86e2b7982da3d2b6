#pragma once
// Draws the 3D view: the scene's shapes lit by a very low ambient light, the lamps (point
// lights) and the flashlight (spot lights), fading into dark fog with distance, floors and
// walls in their surface detail (SurfaceTextures), the flashlight's shadows from its depth
// map (SpotShadow, drawn first). Then one pass, lit per pixel by the few lights that reach
// each draw, each draw by a program made for its light set (SceneShaders); needs a current
// GL context with the function table loaded.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/DrawList.h"
#include "platform/window/SceneShaders.h"
#include "platform/window/SceneView.h"
#include "platform/window/Shader.h"
#include "platform/window/SpotShadow.h"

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
  /// @brief Builds now every program a light set can take (otherwise each is built when first
  /// needed); false with the first that does not build.
  bool BuildAllPrograms(std::string& error);
  /// @brief How many programs have been tried so far (built or not), the general one included.
  [[nodiscard]] std::size_t ProgramsTried() const { return programs_.size(); }
  /// @brief Whether the driver passes enough to the pixel shader for the programs of their own.
  [[nodiscard]] bool OwnProgramsAvailable() const { return fastPath_; }
  /// @brief Clears to the fog colour and draws `view` into a viewport of `pixels`.
  void Draw(const SceneView& view, glm::ivec2 pixels, float seconds);

  Atmosphere atmosphere;
  /// Each light set small enough by a program of its own (else every draw by the general one).
  /// The first frame draws everything by the general program, and each later frame builds at
  /// most one program it lacks (its calls by the general one until then): every program costs
  /// the software rasteriser a compile, most of the first frame's time without a shader cache.
  bool programPerLightSet = true;
  /// The flashlight (the spot the camera carries) casts shadows.
  bool shadows = true;
  /// The player's brightness setting: multiplies the exposure (1 as the house was made).
  float brightness = 1.f;

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    bool closed = true;
  };
  struct Program;
  Mesh Upload(const MeshData& data);
  const Mesh& MeshFor(const MeshKey& key);
  /// Built on first use; null (and not tried again) when it does not build.
  Program* ProgramFor(const LitVariant& v, std::string& error);
  [[nodiscard]] LitVariant VariantFor(const LightSet& lights) const;
  void SetLights(Program& p, const LitVariant& variant, const LightSet& lights, const SceneView& view);
  /// The map of the spot the camera carries, if any, from the frame's draw list; that
  /// spot's index in the view, or -1 (no shadows this frame).
  int DrawShadowMap(const SceneView& view);

  /// The surface textures, made on a worker from construction on and uploaded at the first
  /// frame: [layer][mip level] texels.
  void UploadSurfaces();
  std::future<std::vector<std::vector<std::vector<std::uint8_t>>>> surfaceTexels_;
  unsigned surfaces_ = 0;

  SpotShadow shadow_;
  bool shadowReady_ = false;
  int shadowSpot_ = -1;
  glm::mat4 shadowMatrix_{1.f};

  GlFlavor flavor_ = GlFlavor::Es30;
  bool fastPath_ = false;
  std::map<LitVariant, std::unique_ptr<Program>> programs_;
  int newPrograms_ = 0;  // programs this frame may still build
  std::uint64_t frame_ = 0;
  std::map<MeshKey, Mesh> meshes_;
  DrawList drawList_;
};

}  // namespace engine
