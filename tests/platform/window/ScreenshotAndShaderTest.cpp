// Small pieces of the window run that need no screen: which screenshots are due when, and
// the shader source rewrite for the desktop GL fallback.
#include <gtest/gtest.h>

#include "platform/window/Screenshot.h"
#include "platform/window/Shader.h"

namespace {

TEST(ScreenshotPlan, ShotsComeDueInTheirOwnTimeOnce) {
  engine::ScreenshotPlan plan({"late.png", "early.png", "same.png"}, {2.0, 0.5, 2.0});
  EXPECT_TRUE(plan.Due(0.2).empty());
  auto due = plan.Due(0.5);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].file, "early.png");
  EXPECT_FALSE(plan.Done());
  due = plan.Due(3.0);  // a long frame passes both remaining moments
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].file, "late.png");
  EXPECT_EQ(due[1].file, "same.png");
  EXPECT_TRUE(plan.Due(10.0).empty());
  EXPECT_TRUE(plan.Done());
}

TEST(ScreenshotPlan, NoShotsIsDoneAtOnce) {
  engine::ScreenshotPlan plan;
  EXPECT_TRUE(plan.Empty());
  EXPECT_TRUE(plan.Done());
}

TEST(WritePng, AnUnwritablePlaceIsReported) {
  engine::Image8 img;
  img.width = img.height = 2;
  img.rgba.assign(16, 200);
  std::string error;
  EXPECT_FALSE(engine::WritePng("/nonexistent-dir/shot.png", img, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
  EXPECT_FALSE(engine::WritePng("/tmp/empty.png", engine::Image8{}, error));
}

TEST(ShaderSource, DesktopGetsItsVersionLineAndTheRestStays) {
  const char* es = "#version 300 es\nprecision highp float;\nvoid main() {}\n";
  EXPECT_EQ(engine::AdaptShaderSource(es, engine::GlFlavor::Desktop33),
            "#version 330 core\nprecision highp float;\nvoid main() {}\n");
  EXPECT_EQ(engine::AdaptShaderSource(es, engine::GlFlavor::Es30), es);
  // A source without a version line gets one; leading blank lines are dropped.
  EXPECT_EQ(engine::AdaptShaderSource("\nvoid main() {}\n", engine::GlFlavor::Es30), "#version 300 es\nvoid main() {}\n");
}

}  // namespace
