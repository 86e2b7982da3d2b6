#pragma once
// The flashlight's shadow: a small depth map of what its cone reaches, drawn from the lamp
// before the lit pass, which compares each pixel's depth from the lamp with it (filtered over
// the nearest four texels by the hardware's comparison). One spot casts shadows: the one the
// player holds; the other lights stay unshadowed, as their cost would be a map each.

#include <glm/glm.hpp>
#include <string>

#include "platform/window/SceneView.h"
#include "platform/window/Shader.h"

namespace engine {

/// @brief Texels on a side of the shadow map.
inline constexpr int kShadowMapSize = 256;
/// @brief The map's near plane, metres from the lamp: the hand and the torch itself, nearer
/// than this, cast nothing (they would darken the whole beam).
inline constexpr float kShadowNear = 0.3f;

/// @brief The spot's view and projection: world space to its clip space, the cone filling it.
[[nodiscard]] glm::mat4 SpotShadowViewProjection(const SpotLightData& spot);
/// @brief From the spot's clip space to the map: x and y to 0..1 across it, z to its depth 0..1.
[[nodiscard]] glm::mat4 ShadowMapFromClip();

/// @brief The depth map, its framebuffer and the depth-only program; needs a current GL context.
class SpotShadow {
 public:
  SpotShadow() = default;
  ~SpotShadow();
  SpotShadow(const SpotShadow&) = delete;
  SpotShadow& operator=(const SpotShadow&) = delete;

  bool Init(GlFlavor flavor, std::string& error);
  /// @brief Draws into the map from now on, seen through `viewProjection`
  /// (SpotShadowViewProjection); the caller draws the casters with Cast, then End.
  void Begin(const glm::mat4& viewProjection);
  /// @brief One caster: the bound vertex array's triangles [first, first + count) under `model`.
  void Cast(const glm::mat4& model, int firstIndex, int count);
  /// @brief Back to the framebuffer that was bound at Begin; the map is ready to sample.
  void End();
  /// @brief The depth texture (compare mode on, linear filter).
  [[nodiscard]] unsigned texture() const { return texture_; }

 private:
  ShaderProgram program_;
  int uMatrix_ = -1, uModel_ = -1;
  unsigned texture_ = 0, framebuffer_ = 0;
  int previous_ = 0;
  int previousViewport_[4] = {0, 0, 0, 0};
};

}  // namespace engine
