// The window size the render benchmark takes: WIDTHxHEIGHT within the sides it can open, and
// nothing else.
#include <gtest/gtest.h>

#include "WindowSize.h"

namespace {

TEST(WindowSizeOption, ReadsWidthAndHeight) {
  bench::WindowSize s;
  ASSERT_TRUE(bench::ParseWindowSize("1920x1080", s));
  EXPECT_EQ(s.width, 1920);
  EXPECT_EQ(s.height, 1080);
  ASSERT_TRUE(bench::ParseWindowSize("16x8192", s));  // the sides' limits
  EXPECT_EQ(s.width, 16);
  EXPECT_EQ(s.height, 8192);
}

TEST(WindowSizeOption, RefusesAnythingElseAndKeepsTheSize) {
  for (const char* bad : {"", "1920", "1920x", "x1080", "1920x1080x", "1920x1080 ", " 1920x1080", "1920X1080", "-1280x720",
                          "+1280x720", "15x720", "1280x8193", "1280x720.5", "axb", "99999999999x720"}) {
    bench::WindowSize s{640, 480};
    EXPECT_FALSE(bench::ParseWindowSize(bad, s)) << "'" << bad << "'";
    EXPECT_EQ(s.width, 640) << "'" << bad << "'";
    EXPECT_EQ(s.height, 480) << "'" << bad << "'";
  }
}

}  // namespace
