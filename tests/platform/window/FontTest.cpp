// UI text: UTF-8 decoding (so scene text shows exactly as written), line breaks, word wrap
// and alignment with the real UI font.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/window/Font.h"
#include "support/TempDir.h"

using engine::DecodeUtf8;
using engine::Font;
using engine::LayoutText;

namespace {

// Follows UI text from raw bytes to measured lines: decoding, alignment within a box, line
// breaking, glyph metrics and font loading errors. The layout tests share a fixture that loads the
// first usable default font and skips them where there is none, so a run without a font proves
// nothing about wrapping. Decoding, alignment and the loading failures need no installed font and
// run everywhere. Widths in the wrapping tests come from the loaded font's own advances, so they
// hold for whichever font was found.
struct Utf8Case {
  const char* name;
  // Filled from a plain literal, which ends at its first zero byte, so a case with an embedded
  // zero would need an explicit length.
  std::string bytes;
  std::u32string decoded;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesOrReplaces) { EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().decoded); }

// Each byte of a broken sequence becomes its own U+FFFD: the surrogate ED A0 80 gives three, the
// cut-off E2 80 gives two. The literal "a\x80" "b" is split because a hex escape takes in every
// hex digit after it, b included.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8,
    ::testing::Values(Utf8Case{"Ascii", "Play", U"Play"}, Utf8Case{"TwoBytes", "caf\xC3\xA9", U"caf\u00E9"},
                      Utf8Case{"ThreeBytes", "\xE2\x80\x9CRun\xE2\x80\x9D", U"\u201CRun\u201D"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x91\xBB", U"\U0001F47B"},
                      Utf8Case{"LoneContinuation", "a\x80" "b", U"a\uFFFDb"},
                      Utf8Case{"TruncatedAtEnd", "ab\xE2\x80", U"ab\uFFFD\uFFFD"},
                      Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"InvalidLead", "\xFF" "x", U"\uFFFDx"}, Utf8Case{"Empty", "", U""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlignLine, PlacesTheLineInItsBox) {
  // The box starts at 100 and is 300 wide, so a 60-wide line leaves 240 over: right adds all of it
  // (340), centre half (220).
  EXPECT_FLOAT_EQ(engine::AlignLine("left", 100, 300, 60), 100);
  EXPECT_FLOAT_EQ(engine::AlignLine("center", 100, 300, 60), 220);
  EXPECT_FLOAT_EQ(engine::AlignLine("right", 100, 300, 60), 340);
  EXPECT_FLOAT_EQ(engine::AlignLine("justified?", 100, 300, 60), 220);  // unknown: centred
}

class TextLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // Skipping in SetUp also keeps the test body from running, so the tests can use the font
    // without checking that it loaded.
    if (!font.LoadFirst(engine::DefaultFontPaths(), error)) GTEST_SKIP() << "no UI font here: " << error;
  }
  Font font;
};

TEST_F(TextLayout, ExplicitBreaksMakeLinesAndEmptyLinesStay) {
  // A width of 0 turns wrapping off, leaving only the newlines to break the text.
  const auto lines = LayoutText(font, U"Mission 1\n\nFind the key", 24.f, 0.f);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, U"Mission 1");
  EXPECT_EQ(lines[1].text, U"");
  EXPECT_FLOAT_EQ(lines[1].width, 0.f);
  EXPECT_EQ(lines[2].text, U"Find the key");
}

TEST_F(TextLayout, WrapsAtSpacesWithinTheWidth) {
  const float px = 24.f;
  const float width = font.Advance(U'M', px) * 9.f;
  const auto lines = LayoutText(font, U"Find the old brass key in the cellar", px, width);
  ASSERT_GT(lines.size(), 1u);
  std::u32string joined;
  for (const auto& l : lines) {
    EXPECT_LE(l.width, width + 0.01f) << "a line passes the box";
    EXPECT_NE(l.text.front(), U' ');
    // The space at a wrap belongs to neither line, so one is put back here before comparing.
    joined += (joined.empty() ? U"" : U" ") + l.text;
  }
  EXPECT_EQ(joined, U"Find the old brass key in the cellar");  // nothing lost, one space per break
}

TEST_F(TextLayout, AWordLongerThanTheLineIsCutBetweenLetters) {
  const float px = 20.f;
  const float width = font.Advance(U'W', px) * 3.f;
  const auto lines = LayoutText(font, U"WWWWWWWWW", px, width);
  // Nine letters at three to a line need at least three lines; rounding in the summed advances may
  // make it more.
  ASSERT_GE(lines.size(), 3u);
  std::u32string joined;
  for (const auto& l : lines) {
    EXPECT_FALSE(l.text.empty());
    joined += l.text;
  }
  EXPECT_EQ(joined, U"WWWWWWWWW");
}

TEST_F(TextLayout, SpacesAsWrittenAreKept) {
  const auto lines = LayoutText(font, U"  Coins:  120", 24.f, 0.f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, U"  Coins:  120");
}

TEST_F(TextLayout, EveryCharacterGetsAGlyphOrAnAdvance) {
  // Letters rasterise; a space has no bitmap but moves the pen.
  EXPECT_GT(font.Rasterize(U'A', 32.f).width, 0);
  EXPECT_EQ(font.Rasterize(U' ', 32.f).width, 0);
  EXPECT_GT(font.Advance(U' ', 32.f), 0.f);
  EXPECT_GT(font.LineHeight(32.f), 32.f * 0.9f);
}

TEST(FontLoading, AMissingOrBrokenFileNamesTheFile) {
  Font font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  const testing_support::TempDir dir;
  // This file exists and can be opened, so the load gets past the missing-file case and has to
  // fail on the contents.
  const auto notAFont = dir.path / "not_a_font.ttf";
  { std::FILE* f = std::fopen(notAFont.c_str(), "wb"); ASSERT_NE(f, nullptr); std::fputs("hello", f); std::fclose(f); }
  EXPECT_FALSE(font.Load(notAFont, error));
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  EXPECT_FALSE(font.loaded());
}

}  // namespace
