// UI font: stb_truetype metrics and glyph bitmaps, UTF-8 decoding and label layout.
#include "platform/window/Font.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

// The lead byte gives the sequence length and the top bits, and each continuation byte shifts in
// six more. The bytes E2 82 AC start with 0x2, become 0x82, then U+20AC.
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  // Each code point uses up at least one byte, so the byte count is an upper bound.
  out.reserve(s.size());
  constexpr char32_t kBad = 0xFFFD;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      cp = b0 & 0x07;
    } else {
      // A continuation byte with no lead before it, or a byte of 0xF8 and above, cannot start a
      // sequence.
      out.push_back(kBad);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text fails here, which also keeps the loop below from
    // reading past the end.
    bool ok = i + static_cast<std::size_t>(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by sequence length: C0 AF decodes to 0x2F, below the 0x80 a two-byte form
    // must reach, so it is rejected.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(kBad);
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// Order matters: LoadFirst stops at the first file that loads, so a configured font wins over the
// system ones.
std::vector<std::filesystem::path> DefaultFontPaths() {
  std::vector<std::filesystem::path> paths;
#ifdef HV_FONT_FILE
  paths.emplace_back(HV_FONT_FILE);
#endif
  paths.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  paths.emplace_back("/usr/share/fonts/TTF/DejaVuSans.ttf");
  paths.emplace_back("/usr/share/fonts/dejavu/DejaVuSans.ttf");
  return paths;
}

// stb_truetype keeps a pointer into the file bytes instead of copying them, so `data` must stay
// unchanged for as long as `info` is used.
struct Font::State {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
};

// Defined here because the header only declares State, and the unique_ptr needs the complete type
// to delete it.
Font::Font() = default;
Font::~Font() = default;

// Everything is read into a fresh State that replaces the current one only at the end, so a failed
// load leaves an already loaded font in place.
bool Font::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "font " + file.string() + ": cannot be opened";
    return false;
  }
  auto st = std::make_unique<State>();
  st->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (st->data.empty()) {
    error = "font " + file.string() + ": empty file";
    return false;
  }
  const int offset = stbtt_GetFontOffsetForIndex(st->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&st->info, st->data.data(), offset)) {
    error = "font " + file.string() + ": not a TrueType font";
    return false;
  }
  stbtt_GetFontVMetrics(&st->info, &st->ascent, &st->descent, &st->lineGap);
  state_ = std::move(st);
  return true;
}

bool Font::LoadFirst(const std::vector<std::filesystem::path>& candidates, std::string& error) {
  std::string all;
  for (const auto& c : candidates) {
    std::string e;
    if (Load(c, e)) return true;
    all += (all.empty() ? "" : "; ") + e;
  }
  error = all.empty() ? "no font file to try" : all;
  return false;
}

namespace {
// Maps the em square to `px`: with 2048 units per em and 16 px the scale is 1/128, so an advance
// of 1024 units is 8 px.
float Scale(const stbtt_fontinfo& info, float px) { return stbtt_ScaleForMappingEmToPixels(&info, px); }
}  // namespace

// With no font loaded the metrics fall back to fixed shares of `px`, so layout still gets usable
// sizes.
float Font::Ascent(float px) const { return state_ ? state_->ascent * Scale(state_->info, px) : px * 0.8f; }
float Font::Descent(float px) const { return state_ ? state_->descent * Scale(state_->info, px) : -px * 0.2f; }
float Font::LineHeight(float px) const {
  // Descent is negative, so subtracting it adds the depth below the baseline.
  return state_ ? (state_->ascent - state_->descent + state_->lineGap) * Scale(state_->info, px) : px * 1.2f;
}

float Font::Advance(char32_t cp, float px) const {
  if (!state_) return px * 0.5f;
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&state_->info, static_cast<int>(cp), &adv, &lsb);
  return adv * Scale(state_->info, px);
}

float Font::Kerning(char32_t left, char32_t right, float px) const {
  if (!state_) return 0.f;
  return stbtt_GetCodepointKernAdvance(&state_->info, static_cast<int>(left), static_cast<int>(right)) *
         Scale(state_->info, px);
}

GlyphBitmap Font::Rasterize(char32_t cp, float px) const {
  GlyphBitmap g;
  if (!state_) return g;
  const float s = Scale(state_->info, px);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&state_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
  g.width = x1 - x0;
  g.height = y1 - y0;
  g.xoff = x0;
  g.yoff = y0;
  // A glyph without an outline, such as a space, has an empty box: it returns no pixels and still
  // moves the pen through Advance.
  if (g.width <= 0 || g.height <= 0) {
    g.width = g.height = 0;
    return g;
  }
  g.pixels.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
  stbtt_MakeCodepointBitmap(&state_->info, g.pixels.data(), g.width, g.height, g.width, s, s, static_cast<int>(cp));
  return g;
}

namespace {

float Measure(const Font& font, std::u32string_view s, float px) {
  float w = 0.f;
  for (std::size_t i = 0; i < s.size(); ++i) {
    w += font.Advance(s[i], px);
    if (i + 1 < s.size()) w += font.Kerning(s[i], s[i + 1], px);
  }
  return w;
}

// Emits lines until the remainder fits. At 5 px a letter and a width of 12, "ab cd" fits two
// letters, breaks at the space after them and gives "ab" and "cd".
void WrapParagraph(const Font& font, std::u32string_view para, float px, float maxWidth, std::vector<TextLine>& out) {
  // An empty paragraph still yields a line, so blank lines keep their height.
  if (maxWidth <= 0.f || para.empty()) {
    out.push_back({std::u32string(para), Measure(font, para, px)});
    return;
  }
  std::size_t start = 0;
  while (start < para.size()) {
    std::u32string_view rest = para.substr(start);
    if (Measure(font, rest, px) <= maxWidth) {
      out.push_back({std::u32string(rest), Measure(font, rest, px)});
      return;
    }
    // Longest prefix that fits; prefer breaking at the last space inside it.
    std::size_t fit = 0;
    float w = 0.f;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      float add = font.Advance(rest[i], px) + (i > 0 ? font.Kerning(rest[i - 1], rest[i], px) : 0.f);
      // The first code point is taken even when it is wider than the line; otherwise `start` would
      // never advance and the loop would not end.
      if (w + add > maxWidth && i > 0) break;
      w += add;
      fit = i + 1;
    }
    std::size_t cut = fit;
    std::size_t next = fit;
    // The search takes in a space just past the fitting prefix, so a word that exactly fills the
    // line stays whole. A space at index 0 is ignored, as breaking there would give an empty line.
    if (const auto space = rest.substr(0, fit + (fit < rest.size() && rest[fit] == U' ' ? 1 : 0)).rfind(U' ');
        space != std::u32string_view::npos && space > 0) {
      cut = space;
      next = space + 1;  // the space the line breaks at is not drawn
    }
    std::u32string_view line = rest.substr(0, cut);
    out.push_back({std::u32string(line), Measure(font, line, px)});
    start += next;
  }
}

}  // namespace

// Empty text gives one empty line, and a trailing '\n' adds one after it.
std::vector<TextLine> LayoutText(const Font& font, std::u32string_view text, float px, float maxWidth) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (true) {
    const auto nl = text.find(U'\n', start);
    std::u32string_view para = text.substr(start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
    // Drops the '\r' of a Windows line ending so that it is neither measured nor drawn.
    if (!para.empty() && para.back() == U'\r') para.remove_suffix(1);
    WrapParagraph(font, para, px, maxWidth, lines);
    if (nl == std::u32string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

float FitTextPixels(const Font& font, std::u32string_view text, float px, float boxWidth, float boxHeight) {
  constexpr float kStep = 0.94f;  // each try a little smaller
  const float smallest = px * 0.5f;
  float size = px;
  while (size > smallest) {
    const std::size_t lines = LayoutText(font, text, size, boxWidth).size();
    // A width of 0 turns wrapping off, so equal counts mean that only explicit breaks split the
    // text.
    if (lines == LayoutText(font, text, size, 0.f).size()) break;  // nothing had to wrap
    if (font.LineHeight(size) * static_cast<float>(lines) <= boxHeight + 0.5f) break;
    size = std::max(size * kStep, smallest);
    // The exact comparison works because std::max returns `smallest` itself once the step falls
    // below it; from 20 px the sizes go 18.8, 17.67 and so on down to 10.
    if (size == smallest) break;
  }
  return size;
}

float AlignLine(std::string_view alignment, float boxX, float boxWidth, float lineWidth) {
  if (alignment == "left") return boxX;
  if (alignment == "right") return boxX + boxWidth - lineWidth;
  // A line wider than its box gives a negative remainder and overhangs both sides equally.
  return boxX + (boxWidth - lineWidth) * 0.5f;
}

}  // namespace engine
