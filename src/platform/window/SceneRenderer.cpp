// The 3D pass in GL: which program draws each call (SceneShaders), the per-frame and
// per-draw constants and the lights it needs, meshes uploaded once per shape, and the GL
// state set only where it changes. What is drawn, in which order and with which lights
// comes from the DrawList.
#include "platform/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "platform/window/GlApi.h"
#include "platform/window/SurfaceTextures.h"

namespace engine {

using namespace gl;

// The general program's light arrays hold what one draw call may carry.
static_assert(kMaxDrawPointLights == 8, "uPointPosRange and uPointColor hold 8 lamps");
static_assert(SceneView::kMaxSpotLights == 4, "the uSpot arrays hold 4 spots");

struct SceneRenderer::Program {
  ShaderProgram shader;
  int model = -1, viewProjection = -1, normalMatrix = -1, frame = -1, draw = -1, lights = -1, shadowMatrix = -1;
  int pointCount = -1, pointPosRange = -1, pointColor = -1, spotCount = -1, spotPosRange = -1, spotDir = -1,
      spotColor = -1, spotCone = -1;
  // What its uniforms hold already: the frame they were set in, the item, the lights.
  std::uint64_t frameSet = 0;
  const DrawItem* item = nullptr;
  float lod = -1.f;
  LightSet lightSet;
  bool haveLights = false;
};

namespace {

constexpr std::size_t kMaxLightSlots = kFastPointLights * kPointSlots + kSpotSlots;

// Position and 1/range²: the shader's fall-off works on squared distances.
glm::vec4 PosInvRange2(glm::vec3 p, float range) { return {p, 1.f / std::max(range * range, 1e-8f)}; }

// The outer cone's fade (0 at its edge, 1 at the inner cone) and the hot centre (0 at the
// inner cone, 1 on the axis) as scale and offset on the cosine to the axis.
glm::vec4 Cone(const SpotLightData& s) {
  const float outer = 1.f / std::max(s.cosInner - s.cosOuter, 1e-6f);
  const float inner = 1.f / std::max(1.f - s.cosInner, 1e-6f);
  return {outer, -s.cosOuter * outer, inner, -s.cosInner * inner};
}

float MaxComponent(glm::vec3 c) { return std::max({c.r, c.g, c.b}); }

// The mip level of a surface texture `distance` metres away: texels to a pixel there, as a
// power of two, in half levels (so the calls of one draw mostly share it).
float SurfaceLevel(const SurfaceLook& look, float distance, float metresPerPixel) {
  const float texel = look.metres / static_cast<float>(kSurfaceTextureSize);
  const float ratio = std::max(distance, 0.f) * metresPerPixel / texel;
  return ratio > 1.f ? std::round(2.f * std::log2(ratio)) * 0.5f : 0.f;
}

// Texture units of the lit pass.
constexpr int kSurfaceUnit = 0;
constexpr int kShadowUnit = 1;

}  // namespace

SceneRenderer::SceneRenderer()
    : surfaceTexels_(std::async(std::launch::async, [] { return MakeSurfaceMipChains(); })) {}

SceneRenderer::~SceneRenderer() {
  if (!glDeleteBuffers) return;
  if (surfaces_) glDeleteTextures(1, &surfaces_);
  for (auto& [key, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
}

bool SceneRenderer::Init(GlFlavor flavor, std::string& error) {
  flavor_ = flavor;
  programs_.clear();
  if (!ProgramFor(LitVariant{.general = true}, error)) return false;
  // Without the map (a driver that cannot draw depth alone) the flashlight casts no shadows.
  std::string shadowError;
  shadowReady_ = shadow_.Init(flavor, shadowError);
  // The largest light set of its own needs the most inputs; where the driver cannot pass
  // that many, the general program draws everything.
  GLint vertexOut = 0, fragmentIn = 0;
  glGetIntegerv(GL_MAX_VERTEX_OUTPUT_COMPONENTS, &vertexOut);
  glGetIntegerv(GL_MAX_FRAGMENT_INPUT_COMPONENTS, &fragmentIn);
  fastPath_ = std::min(vertexOut, fragmentIn) / 4 >= LitVaryingVectors(LitVariant{.points = kFastPointLights, .spot = true});
  return true;
}

bool SceneRenderer::BuildAllPrograms(std::string& error) {
  if (!ProgramFor(LitVariant{.general = true}, error)) return false;
  for (int points : kPointSlotCounts)
    for (bool spot : {false, true})
      if (!ProgramFor(LitVariant{.points = points, .spot = spot}, error)) return false;
  return true;
}

SceneRenderer::Program* SceneRenderer::ProgramFor(const LitVariant& v, std::string& error) {
  auto it = programs_.find(v);
  if (it != programs_.end()) return it->second.get();
  auto p = std::make_unique<Program>();
  if (!p->shader.Build(v.general ? "scene" : "scene lights", LitVertexSource(v), LitFragmentSource(v), flavor_,
                       error)) {
    programs_.emplace(v, nullptr);  // not tried again
    return nullptr;
  }
  const ShaderProgram& s = p->shader;
  p->model = s.Uniform("uModel");
  p->viewProjection = s.Uniform("uViewProjection");
  p->normalMatrix = s.Uniform("uNormalMatrix");
  p->frame = s.Uniform("uFrame");
  p->draw = s.Uniform("uDraw");
  p->lights = s.Uniform("uLights");
  p->pointCount = s.Uniform("uPointCount");
  p->pointPosRange = s.Uniform("uPointPosRange");
  p->pointColor = s.Uniform("uPointColor");
  p->spotCount = s.Uniform("uSpotCount");
  p->spotPosRange = s.Uniform("uSpotPosRange");
  p->spotDir = s.Uniform("uSpotDir");
  p->spotColor = s.Uniform("uSpotColor");
  p->spotCone = s.Uniform("uSpotCone");
  p->shadowMatrix = s.Uniform("uShadowMatrix");
  glUseProgram(s.id());
  glUniform1i(s.Uniform("uSurfaces"), kSurfaceUnit);
  glUniform1i(s.Uniform("uShadow"), kShadowUnit);
  return programs_.emplace(v, std::move(p)).first->second.get();
}

LitVariant SceneRenderer::VariantFor(const LightSet& lights) const {
  if (!fastPath_ || !programPerLightSet || lights.pointCount > kFastPointLights || lights.spotCount > 1) return LitVariant{.general = true};
  return LitVariant{.points = PointSlotsFor(lights.pointCount), .spot = lights.spotCount == 1};
}

void SceneRenderer::UploadSurfaces() {
  const auto layers = surfaceTexels_.get();
  glGenTextures(1, &surfaces_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::size_t levels = layers.empty() ? 0 : layers[0].size();
  std::vector<std::uint8_t> level;
  for (std::size_t l = 0, size = kSurfaceTextureSize; l < levels; ++l, size = std::max<std::size_t>(size / 2, 1)) {
    level.clear();
    for (const auto& chain : layers) level.insert(level.end(), chain[l].begin(), chain[l].end());
    const auto s = static_cast<GLsizei>(size);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, static_cast<GLint>(l), GL_RGBA8, s, s, static_cast<GLsizei>(layers.size()), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
  // One mip level per draw call (textureLod), filtered within it: the software rasteriser's
  // cost of blending two levels is not worth it on a dark house.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels ? levels - 1 : 0));
}

SceneRenderer::Mesh SceneRenderer::Upload(const MeshData& data) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);
  m.count = static_cast<int>(data.indices.size());
  m.closed = data.closed;
  return m;
}

const SceneRenderer::Mesh& SceneRenderer::MeshFor(const MeshKey& key) {
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    const MeshData data = key.Tiled() ? BuildTiledShape(key.shape, key.tiles) : BuildShape(key.shape, key.Aspect());
    it = meshes_.emplace(key, Upload(data)).first;
  }
  return it->second;
}

void SceneRenderer::SetLights(Program& p, const LitVariant& variant, const LightSet& lights, const SceneView& view) {
  if (p.haveLights && p.lightSet == lights) return;
  p.lightSet = lights;
  p.haveLights = true;
  if (!variant.general) {
    glm::vec4 slots[kMaxLightSlots];
    std::size_t n = 0;
    for (std::size_t i = 0; i < lights.pointCount; ++i) {
      const PointLightData& l = view.points[lights.points[i]];
      slots[n++] = PosInvRange2(l.position, l.range);
      slots[n++] = glm::vec4(l.color, 0.f);
    }
    for (int i = lights.pointCount; i < variant.points; ++i) {  // black lamps fill the slots left
      slots[n++] = glm::vec4(0.f, 0.f, 0.f, 1.f);
      slots[n++] = glm::vec4(0.f);
    }
    for (std::size_t i = 0; i < lights.spotCount; ++i) {
      const SpotLightData& s = view.spots[lights.spots[i]];
      slots[n++] = PosInvRange2(s.position, s.range);
      slots[n++] = glm::vec4(s.direction, lights.spots[i] == shadowSpot_ ? 1.f : 0.f);
      slots[n++] = glm::vec4(s.color, 0.f);
      slots[n++] = Cone(s);
    }
    if (n) glUniform4fv(p.lights, static_cast<GLsizei>(n), glm::value_ptr(slots[0]));
    return;
  }
  glm::vec4 posRange[kMaxDrawPointLights];
  glm::vec3 color[kMaxDrawPointLights];
  for (std::size_t i = 0; i < lights.pointCount; ++i) {
    const PointLightData& l = view.points[lights.points[i]];
    posRange[i] = PosInvRange2(l.position, l.range);
    color[i] = l.color;
  }
  glUniform1i(p.pointCount, lights.pointCount);
  if (lights.pointCount) {
    glUniform4fv(p.pointPosRange, lights.pointCount, glm::value_ptr(posRange[0]));
    glUniform3fv(p.pointColor, lights.pointCount, glm::value_ptr(color[0]));
  }
  constexpr std::size_t kSpots = SceneView::kMaxSpotLights;
  glm::vec4 spotPosRange[kSpots], spotDir[kSpots], spotColor[kSpots], spotCone[kSpots];
  for (std::size_t i = 0; i < lights.spotCount; ++i) {
    const SpotLightData& s = view.spots[lights.spots[i]];
    spotPosRange[i] = PosInvRange2(s.position, s.range);
    spotDir[i] = glm::vec4(s.direction, lights.spots[i] == shadowSpot_ ? 1.f : 0.f);
    spotColor[i] = glm::vec4(s.color, 0.f);
    spotCone[i] = Cone(s);
  }
  glUniform1i(p.spotCount, lights.spotCount);
  if (lights.spotCount) {
    glUniform4fv(p.spotPosRange, lights.spotCount, glm::value_ptr(spotPosRange[0]));
    glUniform4fv(p.spotDir, lights.spotCount, glm::value_ptr(spotDir[0]));
    glUniform4fv(p.spotColor, lights.spotCount, glm::value_ptr(spotColor[0]));
    glUniform4fv(p.spotCone, lights.spotCount, glm::value_ptr(spotCone[0]));
  }
}

int SceneRenderer::DrawShadowMap(const SceneView& view) {
  // The spots come sorted with the ones the camera carries first.
  if (!shadows || !shadowReady_ || view.spots.empty() || !view.spots[0].onCamera) return -1;
  constexpr std::uint8_t kSpot = 0;
  const glm::mat4 lamp = SpotShadowViewProjection(view.spots[kSpot]);
  shadowMatrix_ = ShadowMapFromClip() * lamp;
  shadow_.Begin(lamp);
  // The casters are the opaque calls the spot reaches in view: the lamp is at the eye, so
  // what it lights and the eye cannot see casts its shadow out of sight too.
  unsigned vao = 0;
  for (const DrawCall& call : drawList_.opaque()) {
    if (call.item->onCamera) continue;
    const LightSet& l = call.lights;
    if (std::find(l.spots.begin(), l.spots.begin() + l.spotCount, kSpot) == l.spots.begin() + l.spotCount) continue;
    const Mesh& mesh = MeshFor(call.mesh);
    if (mesh.vao != vao) {
      vao = mesh.vao;
      glBindVertexArray(vao);
    }
    shadow_.Cast(call.item->model, call.firstIndex, call.indexCount > 0 ? call.indexCount : mesh.count);
  }
  glBindVertexArray(0);
  shadow_.End();
  return kSpot;
}

void SceneRenderer::Draw(const SceneView& view, glm::ivec2 pixels, float seconds) {
  const Atmosphere& a = atmosphere;
  const bool scene = view.camera.present && !programs_.empty();
  if (scene) {
    drawList_.Build(view, a.fogDensity);
    shadowSpot_ = DrawShadowMap(view);
  }
  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(a.fogColor.r, a.fogColor.g, a.fogColor.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!scene) return;
  newPrograms_ = frame_ == 0 ? 0 : 1;
  ++frame_;
  if (!surfaces_) UploadSurfaces();
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowReady_ ? shadow_.texture() : 0);
  glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Meshes wind counter-clockwise seen from outside; the left-handed view mirrors that on
  // screen, so front faces arrive clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);

  const glm::mat4 vp = view.camera.projection * view.camera.view;
  // How wide a pixel is a metre away, for the surface textures' mip levels.
  const float metresPerPixel = 2.f / (std::max(std::abs(view.camera.projection[1][1]), 1e-3f) * static_cast<float>(std::max(pixels.y, 1)));
  glm::vec4 frameSlots[kFrameSlots];
  frameSlots[kFrameEyeFog] = glm::vec4(view.camera.position, a.fogDensity);
  frameSlots[kFrameAmbientExposure] = glm::vec4(a.ambient, a.exposure * brightness);
  frameSlots[kFrameFogVignette] = glm::vec4(a.fogColor, a.vignette);
  // From the pixel to the vignette's distance: (pixel / viewport - 0.5) * (aspect, 1) * 0.9.
  const glm::vec2 size(pixels);
  const float aspect = size.x / size.y;
  frameSlots[kFrameScreen] = glm::vec4(0.9f * aspect / size.x, 0.9f / size.y, -0.45f * aspect, -0.45f);
  // The dither pattern moves by a phase each frame.
  const float shift = (seconds - std::floor(seconds)) * 61.f * (0.06711056f + 0.00583715f);
  frameSlots[kFrameDither] = glm::vec4(shift - std::floor(shift), 0.f, 0.f, 0.f);

  // State already set by the previous call is not set again.
  Program* current = nullptr;
  const Mesh* mesh = nullptr;
  MeshKey meshKey;
  unsigned vao = 0;
  int culling = -1;  // unknown at first
  auto drawCall = [&](const DrawCall& call) {
    const DrawItem& item = *call.item;
    LitVariant variant = VariantFor(call.lights);
    if (!variant.general && !programs_.contains(variant)) {
      if (newPrograms_ > 0)
        --newPrograms_;
      else
        variant = LitVariant{.general = true};  // built in a later frame
    }
    std::string error;
    Program* p = ProgramFor(variant, error);
    if (!p) {
      variant = LitVariant{.general = true};
      p = ProgramFor(variant, error);
    }
    if (!p) return;
    if (p != current) {
      current = p;
      glUseProgram(p->shader.id());
    }
    if (p->frameSet != frame_) {
      p->frameSet = frame_;
      p->item = nullptr;
      p->haveLights = false;
      glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
      glUniform4fv(p->frame, kFrameSlots, glm::value_ptr(frameSlots[0]));
      glUniformMatrix4fv(p->shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    }
    if (!mesh || !(meshKey == call.mesh)) {
      mesh = &MeshFor(call.mesh);
      meshKey = call.mesh;
    }
    const int cull = mesh->closed && call.cullBackFaces ? 1 : 0;
    if (cull != culling) {
      if (cull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      culling = cull;
    }
    const SurfaceLook look = LookOf(item.surface);
    const float lod = SurfaceLevel(look, call.distance, metresPerPixel);
    if (p->item != &item || p->lod != lod) {
      if (p->item != &item) {
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
      }
      p->item = &item;
      p->lod = lod;
      const glm::vec4 draw[kDrawSlots] = {
          item.color, glm::vec4(item.emissive, 0.6f * std::clamp(MaxComponent(item.emissive), 0.f, 1.f)),
          glm::vec4(static_cast<float>(look.layer), 1.f / look.metres, lod, 0.f)};
      glUniform4fv(p->draw, kDrawSlots, glm::value_ptr(draw[0]));
    }
    SetLights(*p, variant, call.lights, view);
    if (mesh->vao != vao) {
      vao = mesh->vao;
      glBindVertexArray(vao);
    }
    const int count = call.indexCount > 0 ? call.indexCount : mesh->count;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.firstIndex) * sizeof(std::uint32_t)));
  };
  // Opaque front to back, then see-through things back to front over them.
  for (const DrawCall& call : drawList_.opaque()) drawCall(call);
  if (!drawList_.blended().empty()) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const DrawCall& call : drawList_.blended()) drawCall(call);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine
