// The size the 3D view is drawn at: a window up to 960x540 pixels as it is, a larger one
// divided by the smallest whole number that brings it within that many pixels.
#include <gtest/gtest.h>

#include "platform/window/SceneTarget.h"

namespace {

long long Pixels(glm::ivec2 s) { return static_cast<long long>(s.x) * s.y; }

TEST(LitResolution, SmallWindowsAsTheyAre) {
  for (glm::ivec2 w : {glm::ivec2(960, 540), glm::ivec2(540, 960), glm::ivec2(640, 480), glm::ivec2(1, 1)})
    EXPECT_EQ(engine::LitResolution(w), w) << w.x << "x" << w.y;
}

TEST(LitResolution, LargeWindowsByTheSmallestWholeDivisorWithinTheBudget) {
  struct Case {
    glm::ivec2 window, lit;
  };
  const Case cases[] = {
      {{1280, 720}, {640, 360}},   {{1920, 1080}, {960, 540}}, {{961, 540}, {480, 270}},
      {{720, 1280}, {360, 640}},   {{2560, 1440}, {853, 480}}, {{3840, 2160}, {960, 540}},
      {{1680, 720}, {840, 360}},   {{2000000, 1}, {500000, 1}},
  };
  for (const Case& c : cases) {
    const glm::ivec2 lit = engine::LitResolution(c.window);
    EXPECT_EQ(lit, c.lit) << c.window.x << "x" << c.window.y;
    EXPECT_LE(Pixels(lit), engine::kLitPixelBudget) << c.window.x << "x" << c.window.y;
  }
}

TEST(LitResolution, NothingBelowOnePixel) {
  EXPECT_EQ(engine::LitResolution({0, -5}), glm::ivec2(1, 1));
  EXPECT_EQ(engine::LitResolution({1, 2000000}), glm::ivec2(1, 500000));  // 1 / 4 is still 1 wide
}

}  // namespace
