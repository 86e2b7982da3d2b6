// The 3D pass: per-pixel lighting (ambient, point lamps, spot flashlight), distance fog,
// tone mapping, vignette and a little dither against banding in the dark. What is drawn, in
// which order and with which lights comes from the DrawList; this file only speaks GL.
#include "platform/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "platform/window/GlApi.h"

namespace engine {

using namespace gl;

namespace {

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;
uniform float uVignette;
uniform vec2 uViewport;
uniform float uTime;
// Only the lights that reach this draw (picked on the CPU): every pixel pays for each one.
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform int uSpotCount;
uniform vec4 uSpotPosRange[4];
uniform vec4 uSpotDirCos[4];
uniform vec4 uSpotColorInner[4];
out vec4 fragColor;

float Falloff(float d, float range) {
  float q = d / range;
  q *= q;
  float x = clamp(1.0 - q * q, 0.0, 1.0);
  return x * x / (1.0 + 0.25 * d * d);
}

vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 radiance, vec3 albedo) {
  float nl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  // The 24th power by squaring: pow() costs a log and an exp per pixel and light.
  float s = max(dot(n, h), 0.0);
  float s3 = s * s * s;
  float s6 = s3 * s3;
  float s12 = s6 * s6;
  float specular = s12 * s12 * 0.05;
  return radiance * (albedo * nl + vec3(specular) * nl);
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uEye - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  if (dot(n, v) < 0.0) n = -n;  // planes and the inside of things are lit from the side seen
  vec3 albedo = uColor.rgb;
  vec3 c = uAmbient * albedo;
  // Each loop runs exactly as many times as this draw has lights. Measured on the software
  // rasteriser: a constant bound gets unrolled and every slot runs on every pixel, and a
  // for loop runs its body once more, masked off, to find its condition false; a do-while
  // under a guard does neither.
  if (uPointCount > 0) {
    int i = 0;
    do {
      vec3 d = uPointPosRange[i].xyz - vWorld;
      float len = length(d);
      float att = Falloff(len, uPointPosRange[i].w);
      if (att > 0.0) c += Shade(n, v, d / max(len, 1e-4), uPointColor[i] * att, albedo);
    } while (++i < uPointCount);
  }
  if (uSpotCount > 0) {
    int i = 0;
    do {
      vec3 d = uSpotPosRange[i].xyz - vWorld;
      float len = length(d);
      vec3 l = d / max(len, 1e-4);
      float cd = dot(-l, uSpotDirCos[i].xyz);
      float cone = smoothstep(uSpotDirCos[i].w, uSpotColorInner[i].w, cd);
      // A hot centre inside the cone, as a real torch has.
      float hot = 0.75 + 0.5 * smoothstep(uSpotColorInner[i].w, 1.0, cd);
      float att = Falloff(len, uSpotPosRange[i].w) * cone * hot;
      if (att > 0.0) c += Shade(n, v, l, uSpotColorInner[i].rgb * att, albedo);
    } while (++i < uSpotCount);
  }
  c += uEmissive;
  float fogDepth = uFogDensity * dist;
  float fog = exp(-fogDepth * fogDepth);
  // Glowing things carry further through the fog than lit ones.
  float glow = clamp(max(max(uEmissive.r, uEmissive.g), uEmissive.b), 0.0, 1.0);
  c = mix(uFogColor, c, clamp(fog + glow * (1.0 - fog) * 0.6, 0.0, 1.0));
  c = vec3(1.0) - exp(-c * uExposure);
  vec2 q = gl_FragCoord.xy / uViewport - 0.5;
  c *= 1.0 - uVignette * smoothstep(0.25, 0.85, length(q * vec2(uViewport.x / uViewport.y, 1.0)) * 0.9);
  c = pow(c, vec3(1.0 / 2.2));
  c += (Hash(gl_FragCoord.xy + fract(uTime) * 61.0) - 0.5) / 255.0;
  fragColor = vec4(c, uColor.a);
}
)";

// The shader's light arrays hold what one draw call may carry.
static_assert(kMaxDrawPointLights == 8, "uPointPosRange and uPointColor hold 8 lamps");
static_assert(SceneView::kMaxSpotLights == 4, "the uSpot arrays hold 4 spots");

}  // namespace

struct SceneRenderer::Uniforms {
  int model, viewProjection, normalMatrix, color, emissive, eye, ambient, fogColor, fogDensity, exposure, vignette,
      viewport, time, pointCount, pointPosRange, pointColor, spotCount, spotPosRange, spotDirCos, spotColorInner;
};

SceneRenderer::SceneRenderer() : u_(std::make_unique<Uniforms>()) {}

SceneRenderer::~SceneRenderer() {
  if (!glDeleteBuffers) return;
  for (auto& [key, m] : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
}

bool SceneRenderer::Init(GlFlavor flavor, std::string& error) {
  if (!program_.Build("scene", kVertex, kFragment, flavor, error)) return false;
  const auto& p = program_;
  *u_ = {p.Uniform("uModel"),        p.Uniform("uViewProjection"), p.Uniform("uNormalMatrix"),
         p.Uniform("uColor"),        p.Uniform("uEmissive"),       p.Uniform("uEye"),
         p.Uniform("uAmbient"),      p.Uniform("uFogColor"),       p.Uniform("uFogDensity"),
         p.Uniform("uExposure"),     p.Uniform("uVignette"),       p.Uniform("uViewport"),
         p.Uniform("uTime"),         p.Uniform("uPointCount"),     p.Uniform("uPointPosRange"),
         p.Uniform("uPointColor"),   p.Uniform("uSpotCount"),      p.Uniform("uSpotPosRange"),
         p.Uniform("uSpotDirCos"),   p.Uniform("uSpotColorInner")};
  return true;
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

void SceneRenderer::Draw(const SceneView& view, glm::ivec2 pixels, float seconds) {
  const Atmosphere& a = atmosphere;
  glViewport(0, 0, pixels.x, pixels.y);
  glClearColor(a.fogColor.r, a.fogColor.g, a.fogColor.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!view.camera.present || !program_.id()) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Meshes wind counter-clockwise seen from outside; the left-handed view mirrors that on
  // screen, so front faces arrive clockwise.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glUseProgram(program_.id());

  const Uniforms& u = *u_;
  const glm::mat4 vp = view.camera.projection * view.camera.view;
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(u.eye, 1, glm::value_ptr(view.camera.position));
  glUniform3fv(u.ambient, 1, glm::value_ptr(a.ambient));
  glUniform3fv(u.fogColor, 1, glm::value_ptr(a.fogColor));
  glUniform1f(u.fogDensity, a.fogDensity);
  glUniform1f(u.exposure, a.exposure * brightness);
  glUniform1f(u.vignette, a.vignette);
  glUniform2f(u.viewport, static_cast<float>(pixels.x), static_cast<float>(pixels.y));
  glUniform1f(u.time, seconds);

  drawList_.Build(view, a.fogDensity);

  // State already set by the previous call is not set again.
  const DrawItem* currentItem = nullptr;
  const LightSet* currentLights = nullptr;
  const Mesh* mesh = nullptr;
  MeshKey meshKey;
  unsigned vao = 0;
  int culling = -1;  // unknown at first
  auto setLights = [&](const LightSet& lights) {
    if (currentLights && *currentLights == lights) return;
    currentLights = &lights;
    glm::vec4 posRange[kMaxDrawPointLights];
    glm::vec3 color[kMaxDrawPointLights];
    for (std::size_t i = 0; i < lights.pointCount; ++i) {
      const PointLightData& p = view.points[lights.points[i]];
      posRange[i] = glm::vec4(p.position, p.range);
      color[i] = p.color;
    }
    glUniform1i(u.pointCount, lights.pointCount);
    if (lights.pointCount) {
      glUniform4fv(u.pointPosRange, lights.pointCount, glm::value_ptr(posRange[0]));
      glUniform3fv(u.pointColor, lights.pointCount, glm::value_ptr(color[0]));
    }
    glm::vec4 spotPosRange[SceneView::kMaxSpotLights], spotDirCos[SceneView::kMaxSpotLights],
        spotColorInner[SceneView::kMaxSpotLights];
    for (std::size_t i = 0; i < lights.spotCount; ++i) {
      const SpotLightData& s = view.spots[lights.spots[i]];
      spotPosRange[i] = glm::vec4(s.position, s.range);
      spotDirCos[i] = glm::vec4(s.direction, s.cosOuter);
      spotColorInner[i] = glm::vec4(s.color, s.cosInner);
    }
    glUniform1i(u.spotCount, lights.spotCount);
    if (lights.spotCount) {
      glUniform4fv(u.spotPosRange, lights.spotCount, glm::value_ptr(spotPosRange[0]));
      glUniform4fv(u.spotDirCos, lights.spotCount, glm::value_ptr(spotDirCos[0]));
      glUniform4fv(u.spotColorInner, lights.spotCount, glm::value_ptr(spotColorInner[0]));
    }
  };
  auto drawCall = [&](const DrawCall& call) {
    const DrawItem& item = *call.item;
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
    if (&item != currentItem) {
      currentItem = &item;
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
      glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
      glUniform4fv(u.color, 1, glm::value_ptr(item.color));
      glUniform3fv(u.emissive, 1, glm::value_ptr(item.emissive));
    }
    setLights(call.lights);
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
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine
