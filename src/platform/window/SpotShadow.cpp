// The flashlight's shadow map: its matrix, the depth texture and the depth-only pass.
#include "platform/window/SpotShadow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/window/GlApi.h"

namespace engine {

using namespace gl;

namespace {

// Draws the depth of what a spot light sees into a square texture that a later pass can compare
// against. Init makes the program, the texture and a framebuffer without colour, and must succeed
// first. Each map then takes one Begin with the spot's matrix, a Cast for each caster and one End.
// Begin saves the bound framebuffer and the viewport in members for End to put back, so two such
// passes cannot be nested.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
uniform mat4 uModel;
void main() { gl_Position = uMatrix * (uModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

}  // namespace

glm::mat4 SpotShadowViewProjection(const SpotLightData& spot) {
  glm::vec3 dir = spot.direction;
  // A direction of almost no length cannot be normalised, so it falls back to +Z.
  dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : glm::vec3(0.f, 0.f, 1.f);
  // The up vector must not be parallel to the view; a lamp pointing nearly straight up or down
  // takes X instead of Y.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(0.f, 1.f, 0.f);
  const glm::mat4 view = glm::lookAt(spot.position, spot.position + dir, up);
  // The outer cone fits the map with a texel or two to spare.
  const float half = std::acos(std::clamp(spot.cosOuter, 0.05f, 1.f));
  // A cosOuter of 0.866 gives a half angle of 30 degrees and a field of 61.2. The cap keeps wide
  // cones away from 180 degrees, where a perspective matrix breaks down.
  const float fov = std::min(2.f * half * 1.02f, glm::radians(170.f));
  const glm::mat4 projection = glm::perspective(fov, 1.f, kShadowNear, std::max(spot.range, kShadowNear * 2.f));
  return projection * view;
}

glm::mat4 ShadowMapFromClip() {
  // Scaling comes first, then the shift: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 1. The shift is
  // multiplied by w, so the matrix may be applied before the perspective divide.
  return glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f));
}

SpotShadow::~SpotShadow() {
  if (!glDeleteFramebuffers) return;
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool SpotShadow::Init(GlFlavor flavor, std::string& error) {
  if (!program_.Build("shadow", kVertex, kFragment, flavor, error)) return false;
  uMatrix_ = program_.Uniform("uMatrix");
  uModel_ = program_.Uniform("uModel");
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling now yields the result of a depth comparison instead of a depth: a reference no
  // farther than the stored value passes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // With no colour attachment, desktop GL may call the framebuffer incomplete unless drawing to
  // and reading from colour are switched off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // Nothing cast yet: everything lit (the clear depth is never changed from 1).
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) error = "shadow: the depth map's framebuffer is not complete";
  return complete;
}

void SpotShadow::Begin(const glm::mat4& viewProjection) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
  glGetIntegerv(GL_VIEWPORT, previousViewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The clear below obeys the depth mask, so writing must be on before it.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces cast (planes have one), pushed back a little so a lit surface does not
  // shadow itself.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.f);
  glUseProgram(program_.id());
  glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void SpotShadow::Cast(const glm::mat4& model, int firstIndex, int count) {
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
  // The offset is in bytes: a firstIndex of 36 starts at byte 144.
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t)));
}

// Depth test, culling and program stay as Begin left them, so the next pass has to set its own.
void SpotShadow::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
  glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
}

}  // namespace engine
