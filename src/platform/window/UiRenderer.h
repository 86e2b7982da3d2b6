#pragma once
// Draws 2D over the 3D view in window pixels: tinted rectangles and generated sprite shapes,
// text from the UI font (glyphs packed into one atlas as they are first needed), and the
// UI frame built from the scene's canvases. Batches quads until the texture changes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/window/Font.h"
#include "platform/window/Shader.h"
#include "platform/window/UiFrame.h"

namespace engine {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// @brief Needs a current context; `font` may be unloaded (text is then skipped).
  bool Init(GlFlavor flavor, const Font& font, std::string& error);

  void Begin(glm::ivec2 pixels);
  /// @brief A rectangle filled with `shape` (rect, circle, ...), tinted; `fill` < 1 draws
  /// only that share from the left.
  void Rect(const PixelRect& r, glm::vec4 color, std::string_view shape = "rect", float fill = 1.f);
  /// @brief Text laid out in `box` (wrapped to its width, centred vertically), smaller where it
  /// would spill out (FitTextPixels).
  void TextBox(const PixelRect& box, std::string_view utf8, float pixels, glm::vec4 color, std::string_view alignment,
               bool shadow = true);
  /// @brief Width and height in pixels of `utf8` laid out without wrapping.
  [[nodiscard]] glm::vec2 MeasureText(std::string_view utf8, float pixels) const;
  void Draw(const UiFrame& frame);
  void End();

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct GlyphSlot {
    float u0, v0, u1, v1;
    int w, h, xoff, yoff;
  };
  void Use(unsigned texture);
  void Flush();
  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, glm::vec4 c);
  unsigned SpriteTexture(std::string_view shape);
  const GlyphSlot* Glyph(char32_t cp, int px);
  void ResetAtlas();
  struct LaidText {
    int px = 1;
    std::vector<TextLine> lines;
  };
  const LaidText& Layout(std::string_view utf8, float pixels, float width, float height);

  const Font* font_ = nullptr;
  ShaderProgram program_;
  int uProjection_ = -1, uTexture_ = -1;
  unsigned vao_ = 0, vbo_ = 0;
  unsigned white_ = 0;
  unsigned atlas_ = 0;
  std::map<std::string, unsigned, std::less<>> sprites_;
  std::map<std::pair<int, char32_t>, GlyphSlot> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  // Text as laid out for a size and box: the same lines are drawn frame after frame, and
  // fitting them to the box lays them out several times.
  std::map<std::tuple<std::string, float, float, float>, LaidText, std::less<>> laid_;
  std::vector<Vertex> batch_;
  unsigned current_ = 0;
  glm::ivec2 pixels_{1, 1};
};

}  // namespace engine
