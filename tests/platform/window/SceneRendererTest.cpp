// The 3D pass on a real GL context (in process, under a virtual display): every program a
// light set can take builds on the driver, and a scene drawn by the programs made for its
// light sets looks as the general program draws it. Without a display these tests re-run
// themselves in a virtual display (scripts/with-xvfb.sh).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "XvfbRun.h"
#include "platform/window/GlApi.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/Screenshot.h"
#include "support/RunGame.h"

namespace {

bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

constexpr glm::ivec2 kSize{160, 90};

// A window with an OpenGL ES 3.0 context, the function table loaded.
class RendererOnGl : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display here; SceneRendererUnderXvfb runs these in a virtual display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("renderer test", 0, 0, kSize.x, kSize.y, SDL_WINDOW_OPENGL);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    ASSERT_NE(context_, nullptr) << SDL_GetError();
    std::string missing;
    ASSERT_TRUE(engine::gl::LoadFunctions(missing)) << missing;
  }
  void TearDown() override {
    renderer.reset();  // its GL objects go while the context lives
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (HaveDisplay()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::unique_ptr<engine::SceneRenderer> renderer = std::make_unique<engine::SceneRenderer>();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

// A room corner seen from inside: a floor and a wall, a box on the floor, `points` lamps
// around it and, when asked, a spot from the eye.
engine::SceneView Room(int points, int spots) {
  engine::SceneView v;
  v.camera.present = true;
  v.camera.position = {0.f, 1.6f, -3.f};
  v.camera.forward = glm::normalize(glm::vec3(0.f, -0.3f, 1.f));
  v.camera.view = glm::lookAtLH(v.camera.position, v.camera.position + v.camera.forward, glm::vec3(0, 1, 0));
  v.camera.projection = glm::perspectiveLH_NO(glm::radians(70.f), 16.f / 9.f, 0.05f, 40.f);
  auto add = [&](engine::ShapeKind shape, glm::vec3 at, glm::vec3 size, glm::vec3 color) {
    engine::DrawItem item;
    item.shape = shape;
    item.model = glm::scale(glm::translate(glm::mat4(1.f), at), size);
    item.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    item.color = glm::vec4(color, 1.f);
    v.items.push_back(item);
  };
  add(engine::ShapeKind::Box, {0.f, -0.05f, 2.f}, {6.f, 0.1f, 6.f}, {0.3f, 0.25f, 0.2f});
  add(engine::ShapeKind::Box, {0.f, 1.5f, 4.f}, {6.f, 3.f, 0.1f}, {0.25f, 0.3f, 0.3f});
  add(engine::ShapeKind::Box, {0.3f, 0.4f, 2.f}, {0.8f, 0.8f, 0.8f}, {0.5f, 0.4f, 0.3f});
  const glm::vec3 colours[] = {{1.f, 0.6f, 0.3f}, {0.4f, 0.6f, 1.f}, {0.5f, 1.f, 0.4f}, {1.f, 0.3f, 0.3f},
                               {0.8f, 0.8f, 0.5f}, {0.6f, 0.4f, 0.9f}};
  for (int i = 0; i < points; ++i)
    v.points.push_back({{-1.5f + 0.7f * static_cast<float>(i), 1.2f + 0.2f * static_cast<float>(i % 2), 1.5f},
                        6.f,
                        colours[i % 6]});
  for (int i = 0; i < spots; ++i) {
    engine::SpotLightData s;
    s.position = v.camera.position + glm::vec3(0.3f * static_cast<float>(i), 0.f, 0.f);
    s.direction = v.camera.forward;
    s.range = 10.f;
    s.color = {2.f, 1.8f, 1.5f};
    s.onCamera = i == 0;
    v.spots.push_back(s);
  }
  return v;
}

engine::Image8 Draw(engine::SceneRenderer& r, const engine::SceneView& view) {
  r.Draw(view, kSize, 0.5f);
  engine::gl::glFinish();
  return engine::ReadFramebuffer(kSize.x, kSize.y);
}

int MaxDifference(const engine::Image8& a, const engine::Image8& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
    most = std::max(most, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
  return most;
}

double MeanBrightness(const engine::Image8& a) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) sum += a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2];
  return sum / (3.0 * static_cast<double>(a.rgba.size() / 4));
}

TEST_F(RendererOnGl, EveryLightSetsProgramBuilds) {
  std::string error;
  ASSERT_TRUE(renderer->Init(engine::GlFlavor::Es30, error)) << error;
  EXPECT_TRUE(renderer->OwnProgramsAvailable()) << "the driver passes too few inputs to the pixel shader";
  EXPECT_TRUE(renderer->BuildAllPrograms(error)) << error;
}

// The first frame draws by the general program alone; later frames build the programs the
// light sets in view lack, one a frame; the picture stays the same.
TEST_F(RendererOnGl, ProgramsOfTheirOwnComeOneAFrameAfterTheFirst) {
  std::string error;
  ASSERT_TRUE(renderer->Init(engine::GlFlavor::Es30, error)) << error;
  ASSERT_EQ(renderer->ProgramsTried(), 1u);
  const engine::Image8 first = Draw(*renderer, Room(1, 1));
  EXPECT_EQ(renderer->ProgramsTried(), 1u) << "the first frame built a program of its own";
  Draw(*renderer, Room(1, 1));
  EXPECT_EQ(renderer->ProgramsTried(), 2u);
  const engine::Image8 own = Draw(*renderer, Room(1, 1));
  EXPECT_EQ(renderer->ProgramsTried(), 2u) << "nothing more to build";
  EXPECT_LE(MaxDifference(first, own), 1);
}

// Each light count from none to past what a program of its own takes, with and without a
// spot and with two: the own programs and the general one give the same picture.
TEST_F(RendererOnGl, OwnProgramsDrawWhatTheGeneralOneDraws) {
  std::string error;
  ASSERT_TRUE(renderer->Init(engine::GlFlavor::Es30, error)) << error;
  ASSERT_TRUE(renderer->BuildAllPrograms(error)) << error;  // else early frames draw by the general one
  const engine::Image8 dark = Draw(*renderer, Room(0, 0));
  for (int points = 0; points <= engine::kFastPointLights + 1; ++points)
    for (int spots = 0; spots <= 2; ++spots) {
      const engine::SceneView view = Room(points, spots);
      renderer->programPerLightSet = true;
      const engine::Image8 own = Draw(*renderer, view);
      renderer->programPerLightSet = false;
      const engine::Image8 general = Draw(*renderer, view);
      EXPECT_LE(MaxDifference(own, general), 1) << points << " lamps, " << spots << " spots";
      if (points + spots > 0) {
        EXPECT_GT(MeanBrightness(own), MeanBrightness(dark) + 2.0) << points << " lamps, " << spots << " spots: unlit";
      }
    }
}

// The flashlight held up and to the right of the eye over a floor, a crate between it and
// the floor: with shadows the floor behind the crate (seen from the lamp) goes dark, the
// floor beside it keeps its light, and a lamp that is not carried casts nothing.
struct ShadowScene {
  engine::SceneView view = Room(0, 1);
  glm::vec3 shaded{0.f}, open{0.f};  // floor points behind the crate and well clear of it

  ShadowScene() {
    view.items.resize(1);  // the floor alone, then a crate
    engine::SpotLightData& s = view.spots[0];
    s.position = {1.2f, 2.6f, -1.f};
    const glm::vec3 crate{0.f, 0.5f, 1.2f};
    s.direction = glm::normalize(crate - s.position);
    s.cosOuter = std::cos(glm::radians(35.f));
    s.cosInner = std::cos(glm::radians(20.f));
    engine::DrawItem item = view.items[0];
    item.model = glm::scale(glm::translate(glm::mat4(1.f), crate), glm::vec3(0.5f));
    item.normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    view.items.push_back(item);
    // Along the ray from the lamp through the crate's centre, down to the floor (y = 0).
    const glm::vec3 ray = crate - s.position;
    shaded = s.position + ray * (s.position.y / -ray.y);
    open = crate + glm::vec3(-0.1f, -crate.y, -0.9f);  // in the beam, nearer the lamp than the crate
  }
};

// The picture's brightness at the pixel where `world` lands, over a 3x3 patch.
double BrightnessAt(const engine::Image8& image, const engine::SceneView& view, glm::vec3 world) {
  const glm::vec4 clip = view.camera.projection * view.camera.view * glm::vec4(world, 1.f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  const int cx = static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(kSize.x));
  const int cy = static_cast<int>((ndc.y * 0.5f + 0.5f) * static_cast<float>(kSize.y));
  double sum = 0;
  int n = 0;
  for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, kSize.y - 1); ++y)
    for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, kSize.x - 1); ++x) {
      // The image's rows run top to bottom, the viewport's bottom to top.
      const std::size_t at = (static_cast<std::size_t>(kSize.y - 1 - y) * static_cast<std::size_t>(kSize.x) + static_cast<std::size_t>(x)) * 4;
      sum += (image.rgba[at] + image.rgba[at + 1] + image.rgba[at + 2]) / 3.0;
      ++n;
    }
  return n ? sum / n : 0.0;
}

TEST_F(RendererOnGl, TheFlashlightsShadowDarkensWhatTheCrateHides) {
  std::string error;
  ASSERT_TRUE(renderer->Init(engine::GlFlavor::Es30, error)) << error;
  ShadowScene scene;
  renderer->shadows = false;
  const engine::Image8 unshadowed = Draw(*renderer, scene.view);
  renderer->shadows = true;
  const engine::Image8 shadowed = Draw(*renderer, scene.view);
  if (std::getenv("HV_SHADOW_TEST_IMAGES")) {
    engine::WritePng("/tmp/shadow_off.png", unshadowed, error);
    engine::WritePng("/tmp/shadow_on.png", shadowed, error);
  }
  const double litBehind = BrightnessAt(unshadowed, scene.view, scene.shaded);
  ASSERT_GT(litBehind, 20.0) << "the beam does not reach the floor behind the crate";
  EXPECT_LT(BrightnessAt(shadowed, scene.view, scene.shaded), 0.5 * litBehind) << "no shadow behind the crate";
  EXPECT_NEAR(BrightnessAt(shadowed, scene.view, scene.open), BrightnessAt(unshadowed, scene.view, scene.open), 2.0)
      << "the floor clear of the crate lost light";
  // The same lamp, not carried: nothing is shadowed.
  scene.view.spots[0].onCamera = false;
  EXPECT_LE(MaxDifference(Draw(*renderer, scene.view), unshadowed), 1);
}

// Re-runs the tests above inside a virtual display when this process has none.
TEST(SceneRendererUnderXvfb, PassInAVirtualDisplay) {
  if (HaveDisplay()) GTEST_SKIP() << "a display is here: the renderer tests ran directly";
  if (!window_test::HaveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed: the renderer cannot be tried here";
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  const auto r = testing_support::RunCommand(std::string(window_test::kNoLeakCheck) +
                                             window_test::InVirtualDisplay("640x480x24") + "'" + self +
                                             "' --gtest_filter='RendererOnGl.*'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("[  SKIPPED ]"), std::string::npos) << r.output;
}

}  // namespace
