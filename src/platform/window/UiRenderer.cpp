// 2D drawing for the UI and the window's own overlays: one textured, tinted quad shader
// over coverage textures (white, sprite shapes, the glyph atlas).
#include "platform/window/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/window/GlApi.h"
#include "platform/window/SpriteShapes.h"

namespace engine {

using namespace gl;

namespace {

// Draws everything as tinted quads through one shader whose texture supplies only coverage, so
// rectangles, sprite shapes and glyphs share one path. Init comes first, then each frame runs
// Begin, any drawing calls and End. Drawing calls queue vertices in batch_, and Use sends them out
// when the texture changes, so quads reach the screen in call order. Glyphs are rasterised once
// per pixel size into the atlas, and laid-out text is kept between frames; both stores start over
// when full.
constexpr int kAtlasSize = 1024;
constexpr int kSpriteSize = 128;
constexpr std::size_t kMaxLaidTexts = 256;

constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Coverage scales only the alpha and leaves the colour as it is, which suits the unmultiplied
// blending set in Begin.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

unsigned MakeTexture(int w, int h, const std::uint8_t* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are packed single bytes. The default alignment of 4 would misread bitmaps whose width is
  // not a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

UiRenderer::~UiRenderer() {
  if (!glDeleteTextures) return;
  // Unknown shapes are stored with white_ as their texture, so the same name can be deleted more
  // than once; GL ignores names that no longer exist.
  for (auto& [name, t] : sprites_) glDeleteTextures(1, &t);
  if (white_) glDeleteTextures(1, &white_);
  if (atlas_) glDeleteTextures(1, &atlas_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(GlFlavor flavor, const Font& font, std::string& error) {
  // Only the address is kept, so the font must outlive the renderer.
  font_ = &font;
  if (!program_.Build("ui", kVertex, kFragment, flavor, error)) return false;
  uProjection_ = program_.Uniform("uProjection");
  uTexture_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The attributes follow Vertex: position at byte 0, texture coordinates at 8, colour at 16, with
  // a stride of 32. A change to Vertex has to be matched here and in Quad.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  const std::uint8_t one = 255;
  // Full coverage everywhere lets plain rectangles use the same shader as shapes and glyphs.
  white_ = MakeTexture(1, 1, &one);
  std::vector<std::uint8_t> empty(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  atlas_ = MakeTexture(kAtlasSize, kAtlasSize, empty.data());
  return true;
}

void UiRenderer::Begin(glm::ivec2 pixels) {
  // A zero width or height would make the projection divide by zero.
  pixels_ = glm::max(pixels, glm::ivec2(1));
  glViewport(0, 0, pixels_.x, pixels_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id());
  // Window pixels, origin top-left.
  const glm::mat4 proj = glm::ortho(0.f, static_cast<float>(pixels_.x), static_cast<float>(pixels_.y), 0.f, -1.f, 1.f);
  glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(proj));
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Other code may have bound its own texture since the last frame; zero makes the first Use bind
  // again.
  current_ = 0;
  batch_.clear();
}

// Sends out the last batch, which would otherwise be dropped by the next Begin. Depth testing and
// culling stay off, so later 3D drawing must enable what it needs.
void UiRenderer::End() {
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void UiRenderer::Use(unsigned texture) {
  if (texture == current_) return;
  Flush();
  current_ = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void UiRenderer::Flush() {
  if (batch_.empty()) return;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  batch_.clear();
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, glm::vec4 c) {
  const Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
      d{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
  // Two triangles share the diagonal from top-left to bottom-right. Their winding does not matter
  // because Begin turns culling off.
  batch_.insert(batch_.end(), {a, b, d, a, d, e});
}

unsigned UiRenderer::SpriteTexture(std::string_view shape) {
  if (shape == "rect" || shape.empty()) return white_;
  auto it = sprites_.find(shape);
  if (it != sprites_.end()) return it->second;
  // Unknown shapes draw as rectangles (the white texture), and are remembered as such.
  const unsigned t = IsKnownSpriteShape(shape)
                         ? MakeTexture(kSpriteSize, kSpriteSize, GenerateSpriteMask(shape, kSpriteSize).data())
                         : white_;
  sprites_.emplace(std::string(shape), t);
  return t;
}

void UiRenderer::Rect(const PixelRect& r, glm::vec4 color, std::string_view shape, float fill) {
  if (r.w <= 0.f || r.h <= 0.f || color.a <= 0.f) return;
  fill = std::clamp(fill, 0.f, 1.f);
  if (fill <= 0.f) return;
  Use(SpriteTexture(shape));
  if (shape == "rounded") {
    // Nine slices: the corners keep their size however the rectangle stretches, and a
    // filled bar keeps its rounded end.
    const float w = r.w * fill;
    // At most half of either side, so corners never overlap. A 200x40 bar gets min(100, 20, 18) =
    // 18; filled to 10 pixels wide it gets min(5, 20, 15) = 5.
    const float c = std::min({w * 0.5f, r.h * 0.5f, 14.f + std::min(w, r.h) * 0.1f});
    const float xs[4] = {r.x, r.x + c, r.x + w - c, r.x + w};
    const float ys[4] = {r.y, r.y + c, r.y + r.h - c, r.y + r.h};
    // The outer quarters of the mask are the corners and the middle half stretches. The mask is
    // square, so the same stops serve both axes.
    const float us[4] = {0.f, 0.25f, 0.75f, 1.f};
    // When the corners use up a whole side, the middle slices have no size and are skipped.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], us[j], us[i + 1], us[j + 1], color);
    return;
  }
  // The texture is cut at the same share as the rectangle, so a partly filled shape is cropped
  // rather than squeezed.
  Quad(r.x, r.y, r.x + r.w * fill, r.y + r.h, 0.f, 0.f, fill, 1.f, color);
}

void UiRenderer::ResetAtlas() {
  // Queued quads still refer to the old glyph positions, so they must be drawn before the atlas is
  // wiped.
  Flush();
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
  std::vector<std::uint8_t> empty(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE, empty.data());
  glBindTexture(GL_TEXTURE_2D, current_);
}

// The returned pointer is into glyphs_. Adding to a std::map leaves it valid, but ResetAtlas does
// not, so use it before asking for another glyph.
const UiRenderer::GlyphSlot* UiRenderer::Glyph(char32_t cp, int px) {
  const auto key = std::make_pair(px, cp);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  GlyphBitmap g = font_->Rasterize(cp, static_cast<float>(px));
  if (g.width > kAtlasSize - 2 || g.height > kAtlasSize - 2) return nullptr;  // absurd sizes draw nothing
  GlyphSlot slot{0, 0, 0, 0, g.width, g.height, g.xoff, g.yoff};
  // Blank glyphs such as a space take no atlas room but are still stored, which saves rasterising
  // them again.
  if (g.width > 0) {
    // Shelf packing with a pixel of gap so filtering never bleeds between glyphs.
    if (shelfX_ + g.width + 1 > kAtlasSize) {
      // A glyph 30 wide at shelfX_ 1000 needs 1031 columns of 1024, so it opens a new shelf below
      // the tallest glyph of this one.
      shelfX_ = 0;
      shelfY_ += shelfH_ + 1;
      shelfH_ = 0;
    }
    if (shelfY_ + g.height + 1 > kAtlasSize) {
      ResetAtlas();  // full: start over; glyphs still needed come back as they are drawn
    }
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, g.pixels.data());
    // The upload changed the binding behind Use, which trusts current_ to decide whether to bind.
    glBindTexture(GL_TEXTURE_2D, current_);
    const float s = 1.f / kAtlasSize;
    slot.u0 = shelfX_ * s;
    slot.v0 = shelfY_ * s;
    slot.u1 = (shelfX_ + g.width) * s;
    slot.v1 = (shelfY_ + g.height) * s;
    shelfX_ += g.width + 1;
    shelfH_ = std::max(shelfH_, g.height);
  }
  return &glyphs_.emplace(key, slot).first->second;
}

// The box is part of the key because it decides both wrapping and size. The returned reference
// lasts until a later call clears laid_.
const UiRenderer::LaidText& UiRenderer::Layout(std::string_view utf8, float pixels, float width, float height) {
  auto key = std::make_tuple(std::string(utf8), pixels, width, height);
  if (auto it = laid_.find(key); it != laid_.end()) return it->second;
  // Changing texts (counters) would pile up: start over now and then.
  if (laid_.size() >= kMaxLaidTexts) laid_.clear();
  const std::u32string text = DecodeUtf8(utf8);
  LaidText laid;
  // Text that would spill out of its box (a narrow window narrows wide boxes) gets smaller.
  laid.px = std::clamp(static_cast<int>(std::lround(FitTextPixels(*font_, text, pixels, width, height))), 1, 512);
  // Wrapped at the rounded size, the one the glyphs are rasterised at, so line widths match what
  // is drawn.
  laid.lines = LayoutText(*font_, text, static_cast<float>(laid.px), width);
  return laid_.emplace(std::move(key), std::move(laid)).first->second;
}

void UiRenderer::TextBox(const PixelRect& box, std::string_view utf8, float pixels, glm::vec4 color,
                         std::string_view alignment, bool shadow) {
  if (!font_ || !font_->loaded() || utf8.empty() || color.a <= 0.f) return;
  const LaidText& laid = Layout(utf8, pixels, box.w, box.h);
  const int px = laid.px;
  const float fpx = static_cast<float>(px);
  const std::vector<TextLine>& lines = laid.lines;
  const float lineH = font_->LineHeight(fpx);
  const float blockH = lineH * static_cast<float>(lines.size());
  // A block taller than the box gives a negative offset and spills equally above and below.
  const float top = box.y + (box.h - blockH) * 0.5f;
  const float ascent = font_->Ascent(fpx);

  auto run = [&](glm::vec2 offset, glm::vec4 c) {
    float baseline = top + ascent;
    for (const TextLine& line : lines) {
      float pen = AlignLine(alignment, box.x, box.w, line.width);
      for (std::size_t i = 0; i < line.text.size(); ++i) {
        const char32_t cp = line.text[i];
        // Glyph may flush and reset the atlas, so it runs before the quad is queued. A glyph that
        // cannot be drawn still advances the pen.
        if (const GlyphSlot* g = Glyph(cp, px); g && g->w > 0) {
          Use(atlas_);
          // Whole pixels keep small text crisp.
          const float x0 = std::round(pen) + static_cast<float>(g->xoff) + offset.x;
          // Only the drawn position is rounded; pen and baseline keep their fractions, so rounding
          // errors do not add up along a line.
          const float y0 = std::round(baseline) + static_cast<float>(g->yoff) + offset.y;
          Quad(x0, y0, x0 + static_cast<float>(g->w), y0 + static_cast<float>(g->h), g->u0, g->v0, g->u1, g->v1, c);
        }
        pen += font_->Advance(cp, fpx);
        if (i + 1 < line.text.size()) pen += font_->Kerning(cp, line.text[i + 1], fpx);
      }
      baseline += lineH;
    }
  };
  if (shadow) {
    // One pixel up to about 32 px text, two at 44. The shadow's whole pass comes first, so no
    // letter's shadow falls on its neighbour.
    const float d = std::max(1.f, std::round(fpx / 22.f));
    run({d, d}, {0.f, 0.f, 0.f, color.a * 0.65f});
  }
  run({0.f, 0.f}, color);
}

glm::vec2 UiRenderer::MeasureText(std::string_view utf8, float pixels) const {
  if (!font_ || !font_->loaded()) return {0.f, 0.f};
  // Rounds and clamps as Layout does, so the result matches TextBox when the text is neither
  // shrunk nor wrapped.
  const float px = static_cast<float>(std::clamp(static_cast<int>(std::lround(pixels)), 1, 512));
  const auto lines = LayoutText(*font_, DecodeUtf8(utf8), px, 0.f);
  float w = 0.f;
  for (const auto& l : lines) w = std::max(w, l.width);
  return {w, font_->LineHeight(px) * static_cast<float>(lines.size())};
}

// Reads each Text through its pointer now, so those components must still exist since
// BuildUiFrame.
void UiRenderer::Draw(const UiFrame& frame) {
  for (const UiDraw& d : frame.draws) {
    if (d.kind == UiDrawKind::Text) {
      if (d.text) TextBox(d.rect, d.text->text, d.fontPixels, d.color, d.text->alignment);
    } else {
      Rect(d.rect, d.color, d.shape, d.fill);
    }
  }
}

}  // namespace engine
