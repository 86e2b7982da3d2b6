// Canvases in windows of every shape from 9:21 to 21:9, laid out without a screen: elements
// reaching past the canvas are pulled in, a narrow window scales the canvas up only as far
// as its elements allow, and every shipped scene keeps each panel and control on screen,
// its controls apart, and its text readable; the landscape layout is left as it was.
#include "platform/window/CanvasLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "BuildConfig.h"
#include "game/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/window/Font.h"
#include "support/TempDir.h"
#include "UiElements.h"
#include "support/TestEngine.h"

using engine::Button;
using engine::Canvas;
using engine::Image;
using engine::SceneObject;
using engine::Text;
using testing_support::TestEngine;

namespace {

// The smallest text a player can read on a screen whose short side is 720 pixels; the
// landscape design's smallest is 20.
constexpr float kReadablePixels = 14.f;

struct Aspect {
  const char* name;
  glm::vec2 window;  // short side 720, as on a 720p phone or a small window
};
const Aspect kAspects[] = {
    {"Tall9x21", {720, 1680}}, {"Phone9x16", {720, 1280}}, {"Tablet3x4", {720, 960}}, {"Square", {720, 720}},
    {"Tablet4x3", {960, 720}}, {"Wide16x9", {1280, 720}},  {"Ultra21x9", {1680, 720}},
};

void PrintTo(const Aspect& a, std::ostream* os) { *os << a.name << " " << a.window.x << "x" << a.window.y; }

bool Overlap(glm::vec4 a, glm::vec4 b) {
  constexpr float e = 0.01f;
  return a.x + e < b.x + b.z && b.x + e < a.x + a.z && a.y + e < b.y + b.w && b.y + e < a.y + a.w;
}

// --- Built in code -------------------------------------------------------------------------

class CanvasLayoutTest : public ::testing::Test {
 protected:
  SceneObject& MakeCanvas() {
    SceneObject& o = t.engine.CreateObject("Canvas");
    canvas = o.AddComponent<Canvas>();
    return o;
  }
  template <class T>
  T* Element(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    return window_test::AddElement<T>(t.engine, parent, name, anchor, size, pos);
  }
  TestEngine t;
  Canvas* canvas = nullptr;
};

TEST(ShortSideScale, MatchesTheWindowsShortSideToTheReferences) {
  EXPECT_FLOAT_EQ(engine::ShortSideScale({1280, 720}), 1.f);
  EXPECT_FLOAT_EQ(engine::ShortSideScale({720, 1280}), 1.f);
  EXPECT_FLOAT_EQ(engine::ShortSideScale({1920, 1080}), 1.5f);
  EXPECT_GT(engine::ShortSideScale({0, 0}), 0.f);
}

TEST_F(CanvasLayoutTest, AnElementReachingPastTheCanvasIsPulledInside) {
  SceneObject& root = MakeCanvas();
  auto* wide = Element<Text>(root, "Title", {0.5f, 0.5f}, {1100, 100});
  auto* band = Element<Image>(root, "Shade", {0.5f, 1.f}, {1280, 300});
  band->pivot = {0.5f, 1.f};
  auto* corner = Element<Image>(root, "Badge", {1.f, 1.f}, {200, 80}, {50, 0});
  corner->pivot = {1.f, 1.f};
  const glm::vec2 size{800, 1400};
  // Wider than the canvas: as wide as the canvas, a text box a little less, so its letters
  // keep off the edge; the height and the place upright are kept.
  EXPECT_EQ(engine::PlaceElement(*wide, {0, 0, size.x, size.y}, size), glm::vec4(16, 650, 768, 100));
  EXPECT_EQ(engine::PlaceElement(*band, {0, 0, size.x, size.y}, size), glm::vec4(0, 1100, 800, 300));
  // Hanging past the top right corner: moved back in, its size kept.
  EXPECT_EQ(engine::PlaceElement(*corner, {0, 0, size.x, size.y}, size), glm::vec4(600, 1320, 200, 80));
  // Inside: where the model puts it.
  corner->position = {-10, -10};
  EXPECT_EQ(engine::PlaceElement(*corner, {0, 0, size.x, size.y}, size), glm::vec4(590, 1310, 200, 80));
}

TEST_F(CanvasLayoutTest, ANarrowWindowScalesUpUntilSideBySideButtonsWouldMeet) {
  SceneObject& root = MakeCanvas();
  // 400-unit buttons hugging the left and right edges need 800 units of width, and a little
  // more to keep them from touching.
  Element<Button>(root, "Left", {0.f, 0.5f}, {400, 60}, {200, 0});
  Element<Button>(root, "Right", {1.f, 0.5f}, {400, 60}, {-200, 0});
  const auto s = engine::FitCanvas(root, *canvas, {720, 1280});
  EXPECT_NEAR(s.size.x, 808.f, 1.f) << "scale " << s.scale;
  EXPECT_FLOAT_EQ(s.size.y, 1280.f / s.scale);

  // With room to spare the short side decides: 720 pixels for the reference's 720.
  root.Find("Right")->SetActive(false);  // shown or not, it still counts
  EXPECT_NEAR(engine::FitCanvas(root, *canvas, {720, 1280}).scale, s.scale, 1e-6f);
  engine::Engine& e = t.engine;
  e.Destroy(root.Find("Right"));
  t.Steps(1);
  EXPECT_FLOAT_EQ(engine::FitCanvas(root, *canvas, {720, 1280}).scale, 1.f);
}

TEST_F(CanvasLayoutTest, AControlIsNeverCutToFit) {
  SceneObject& root = MakeCanvas();
  Element<Button>(root, "Wide", {0.5f, 0.5f}, {1000, 60});
  const auto s = engine::FitCanvas(root, *canvas, {720, 1280});
  EXPECT_GE(s.size.x, 1000.f - 0.5f);
}

TEST_F(CanvasLayoutTest, AWindowAsWideAsTheReferenceOrWiderKeepsTheFittingScale) {
  SceneObject& root = MakeCanvas();
  Element<Button>(root, "Play", {0.5f, 0.5f}, {300, 60});
  for (glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(2560, 720), glm::vec2(640, 360)}) {
    const auto fit = engine::ComputeCanvasScale(canvas->referenceSize, window);
    const auto s = engine::FitCanvas(root, *canvas, window);
    EXPECT_FLOAT_EQ(s.scale, fit.scale);
    EXPECT_EQ(s.size, fit.size);
  }
}

// --- The shipped scenes --------------------------------------------------------------------

// The canvases of one shipped scene, loaded as the game loads it.
class ShippedScene {
 protected:
  static engine::EngineConfig Config(const std::filesystem::path& data) {
    engine::EngineConfig cfg;
    cfg.assetsDir = HV_DEFAULT_ASSETS_DIR;
    cfg.dataDir = data;
    cfg.modules.push_back(RegisterGameTypes);
    return cfg;
  }
  void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(font.LoadFirst(engine::DefaultFontPaths(), error)) << error;
    t.engine.scenes().LoadScene(scene);
    t.Steps(1);
    for (const auto& up : t.engine.AllObjects())
      if (up->IsAlive() && !up->IsTemplate() && up->GetComponent<Canvas>()) canvases.push_back(up.get());
    ASSERT_FALSE(canvases.empty()) << scene;
  }
  testing_support::TempDir data;
  TestEngine t{{}, Config(data.path), true};
  engine::Font font;
  std::vector<const SceneObject*> canvases;
};

const char* const kScenes[] = {"Boot", "Splash", "Consent", "Connectivity", "MainMenu", "Gameplay", "WinScene"};

class ShippedCanvases : public ShippedScene, public ::testing::TestWithParam<std::tuple<const char*, Aspect>> {
 protected:
  void SetUp() override { Load(std::get<0>(GetParam())); }
};

class ShippedLandscape : public ShippedScene, public ::testing::TestWithParam<std::tuple<const char*, glm::vec2>> {
 protected:
  void SetUp() override { Load(std::get<0>(GetParam())); }
};

std::string Describe(const engine::PlacedElement& p) {
  return p.element->sceneObject().Path() + " (" + p.element->TypeName() + ")";
}

TEST_P(ShippedCanvases, EveryPanelAndControlIsOnScreenApartAndReadable) {
  const glm::vec2 window = std::get<1>(GetParam()).window;
  for (const SceneObject* root : canvases) {
    const Canvas& canvas = *root->GetComponent<Canvas>();
    const auto scale = engine::FitCanvas(*root, canvas, window);
    const auto placed = engine::LayOutCanvas(*root, scale.size);
    const auto reference = engine::LayOutCanvas(*root, engine::UsableReference(canvas.referenceSize));
    ASSERT_EQ(placed.size(), reference.size());
    std::vector<std::size_t> controls;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      const engine::PlacedElement& p = placed[i];
      const engine::PixelRect px = engine::CanvasToWindow(p.rect, scale, window);
      EXPECT_TRUE(px.x >= -0.5f && px.y >= -0.5f && px.x + px.w <= window.x + 0.5f && px.y + px.h <= window.y + 0.5f)
          << Describe(p) << " leaves the window";
      const bool control = dynamic_cast<const Button*>(p.element) || dynamic_cast<const engine::Slider*>(p.element);
      if (control) {
        EXPECT_EQ(p.rect, p.unpulled) << Describe(p) << " had to be squeezed onto the canvas";
        controls.push_back(i);
      }
      if (const auto* text = dynamic_cast<const Text*>(p.element); text && !text->text.empty()) {
        const float drawn = engine::FitTextPixels(font, engine::DecodeUtf8(text->text), text->fontSize * scale.scale,
                                                  px.w, px.h);
        EXPECT_GE(drawn, std::min(kReadablePixels, text->fontSize)) << Describe(p) << " \"" << text->text << "\"";
      }
    }
    // Controls that stand apart in the landscape design stay apart, so each can be pressed.
    for (std::size_t a = 0; a < controls.size(); ++a)
      for (std::size_t b = a + 1; b < controls.size(); ++b) {
        const std::size_t i = controls[a], j = controls[b];
        if (Overlap(reference[i].rect, reference[j].rect)) continue;
        EXPECT_FALSE(Overlap(placed[i].rect, placed[j].rect)) << Describe(placed[i]) << " covers " << Describe(placed[j]);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, ShippedCanvases, ::testing::Combine(::testing::ValuesIn(kScenes), ::testing::ValuesIn(kAspects)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// As wide as the design's 16:9 or wider: the layout the scenes were made for, untouched.
TEST_P(ShippedLandscape, TheDesignIsLaidOutAsItIs) {
  const glm::vec2 window = std::get<1>(GetParam());
  for (const SceneObject* root : canvases) {
    const Canvas& canvas = *root->GetComponent<Canvas>();
    const auto scale = engine::FitCanvas(*root, canvas, window);
    EXPECT_FLOAT_EQ(scale.scale, engine::ComputeCanvasScale(canvas.referenceSize, window).scale);
    for (const auto& p : engine::LayOutCanvas(*root, scale.size)) EXPECT_EQ(p.rect, p.unpulled) << Describe(p);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ShippedLandscape,
                         ::testing::Combine(::testing::ValuesIn(kScenes),
                                            ::testing::Values(glm::vec2(1280, 720), glm::vec2(1920, 1080),
                                                              glm::vec2(1680, 720), glm::vec2(2560, 1080))),
                         [](const auto& info) {
                           const glm::vec2 w = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param)) + "_" + std::to_string(static_cast<int>(w.x)) +
                                  "x" + std::to_string(static_cast<int>(w.y));
                         });

}  // namespace
