#pragma once
// Where the 3D view is drawn when the window has more pixels than the lit pass can afford:
// an offscreen colour and depth buffer of fewer pixels, stretched over the window afterwards
// (the UI is then drawn at the window's own size, sharp).

#include <glm/glm.hpp>

namespace engine {

/// @brief The lit pass's pixels at most: 960x540. The per-pixel lighting, textures and the
/// flashlight's shadow are most of a frame's cost on a software rasteriser.
inline constexpr long long kLitPixelBudget = 960LL * 540LL;

/// @brief The size the 3D view is drawn at for a window of `window` pixels: the window's size
/// divided by the smallest whole number that brings it within kLitPixelBudget (1280x720 and
/// 1920x1080 are drawn at half their width and height). Each drawn pixel then covers a whole
/// square of the window's, so the stretch can copy it without filtering and stays sharp.
[[nodiscard]] glm::ivec2 LitResolution(glm::ivec2 window);

/// @brief An offscreen framebuffer (colour and depth); needs a current GL context.
class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// @brief Makes (or remakes at a new size) the buffers and draws into them from now on;
  /// false when the driver cannot (then the window's framebuffer stays bound).
  bool Bind(glm::ivec2 size);
  /// @brief Stretches what was drawn over the window's framebuffer (`window` pixels), each
  /// pixel to the square it covers (no filtering: cheaper on the software rasteriser, and as
  /// sharp as the drawn picture), and leaves the window's framebuffer bound.
  void StretchTo(glm::ivec2 window);

 private:
  void Release();
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace engine
