// The offscreen target of the 3D view for large windows, and the size it is drawn at.
#include "platform/window/SceneTarget.h"


#include "platform/window/GlApi.h"

namespace engine {

using namespace gl;

// Picks a size for the 3D view that fits the pixel budget, keeps an offscreen framebuffer of the
// size it is given, and copies its picture over the window. Bind comes before the drawing and
// StretchTo after it, since StretchTo reads the framebuffer and size that Bind stored. The buffers
// are remade only when the size changes; Release zeroes the ids, which marks the target as unmade
// for the next Bind.
glm::ivec2 LitResolution(glm::ivec2 window) {
  window = glm::max(window, glm::ivec2(1));
  auto size = [&](int divisor) { return glm::max(window / divisor, glm::ivec2(1)); };
  auto pixels = [](glm::ivec2 s) { return static_cast<long long>(s.x) * static_cast<long long>(s.y); };
  // 1920x1080 has 2073600 pixels, over the budget of 518400; divisor 2 gives 960x540, exactly
  // 518400, which passes.
  int divisor = 1;
  while (pixels(size(divisor)) > kLitPixelBudget) ++divisor;
  return size(divisor);
}

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
  if (!glDeleteFramebuffers) return;
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

bool SceneTarget::Bind(glm::ivec2 size) {
  if (!framebuffer_ || size != size_) {
    Release();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    size_ = size;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Unbinding first leaves the caller drawing to the window, and the zeroed ids make the next
      // Bind try again.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      return false;
    }
    return true;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void SceneTarget::StretchTo(glm::ivec2 window) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
