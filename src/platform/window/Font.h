#pragma once
// Text for the UI: a TrueType font read with stb_truetype, glyph bitmaps on demand and the
// layout of a label (UTF-8, explicit line breaks, word wrap, alignment). Nothing here
// touches GL; the UI renderer packs the glyphs into its atlas.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// @brief Code points of UTF-8 text; a malformed sequence becomes U+FFFD and decoding goes on.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view text);

/// @brief Where the UI font is looked for: the configured file, then the usual DejaVu places.
[[nodiscard]] std::vector<std::filesystem::path> DefaultFontPaths();

struct GlyphBitmap {
  int width = 0, height = 0;
  int xoff = 0, yoff = 0;  // from the pen position on the baseline to the bitmap's top-left (y down)
  std::vector<std::uint8_t> pixels;  // coverage, row by row
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// @brief Reads a .ttf file; false with `error` naming the file and what is wrong.
  bool Load(const std::filesystem::path& file, std::string& error);
  /// @brief The first of `candidates` that loads; false with every reason when none does.
  bool LoadFirst(const std::vector<std::filesystem::path>& candidates, std::string& error);
  [[nodiscard]] bool loaded() const { return state_ != nullptr; }

  // Metrics for a font size in pixels (the em square).
  [[nodiscard]] float Ascent(float px) const;
  [[nodiscard]] float Descent(float px) const;  // negative: below the baseline
  [[nodiscard]] float LineHeight(float px) const;
  [[nodiscard]] float Advance(char32_t cp, float px) const;
  [[nodiscard]] float Kerning(char32_t left, char32_t right, float px) const;
  [[nodiscard]] GlyphBitmap Rasterize(char32_t cp, float px) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// @brief One laid-out line: its code points (no break characters) and its width in pixels.
struct TextLine {
  std::u32string text;
  float width = 0.f;
};

/// @brief Splits text into lines: at each '\n', and where a line would pass `maxWidth` (at
/// the last space; a word longer than the line is cut between letters). `maxWidth` <= 0
/// means no wrapping. Spaces stay as written apart from the one a wrap breaks at.
[[nodiscard]] std::vector<TextLine> LayoutText(const Font& font, std::u32string_view text, float px, float maxWidth);

/// @brief The largest size up to `px` at which `text` fits a box of `boxWidth` x `boxHeight`:
/// its lines, wrapped to the width, are no taller than the box, or it needs no wrapping at
/// all. Never below half of `px`, where it is left to overflow.
[[nodiscard]] float FitTextPixels(const Font& font, std::u32string_view text, float px, float boxWidth, float boxHeight);

/// @brief Left edge of a line of `lineWidth` in a box starting at `boxX` of `boxWidth` for
/// "left", "center" or "right" (anything else counts as center).
[[nodiscard]] float AlignLine(std::string_view alignment, float boxX, float boxWidth, float lineWidth);

}  // namespace engine
