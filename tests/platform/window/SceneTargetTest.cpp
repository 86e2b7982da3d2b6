// The size the 3D view is drawn at: a window up to 960x540 pixels as it is, a larger one at
// the same shape with no more pixels than that.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/window/SceneTarget.h"

namespace {

TEST(LitResolution, SmallWindowsAsTheyAre) {
  for (glm::ivec2 w : {glm::ivec2(960, 540), glm::ivec2(540, 960), glm::ivec2(640, 480), glm::ivec2(1, 1)})
    EXPECT_EQ(engine::LitResolution(w), w) << w.x << "x" << w.y;
}

TEST(LitResolution, LargeWindowsKeepTheirShapeWithinTheBudget) {
  EXPECT_EQ(engine::LitResolution({1920, 1080}), glm::ivec2(960, 540));
  EXPECT_EQ(engine::LitResolution({1280, 720}), glm::ivec2(960, 540));
  for (glm::ivec2 w : {glm::ivec2(961, 540), glm::ivec2(1680, 720), glm::ivec2(720, 1680), glm::ivec2(2560, 1440), glm::ivec2(3840, 1600)}) {
    const glm::ivec2 lit = engine::LitResolution(w);
    EXPECT_LE(static_cast<long long>(lit.x) * lit.y, engine::kLitPixelBudget) << w.x << "x" << w.y;
    EXPECT_GT(static_cast<long long>(lit.x) * lit.y, engine::kLitPixelBudget * 99 / 100) << w.x << "x" << w.y;
    EXPECT_NEAR(static_cast<double>(lit.x) / lit.y, static_cast<double>(w.x) / w.y, 0.01) << w.x << "x" << w.y;
  }
}

TEST(LitResolution, NothingBelowOnePixel) {
  EXPECT_EQ(engine::LitResolution({0, -5}), glm::ivec2(1, 1));
  EXPECT_EQ(engine::LitResolution({100000, 1}).y, 1);
}

}  // namespace
