// The UI frame the window draws and hit-tests: canvas scaling to the window, layout in
// window pixels, what is drawn (only active objects with enabled components, in order),
// which control a point hits, and when a panel with buttons has the mouse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/UI.h"
#include "platform/window/UiFrame.h"
#include "UiElements.h"
#include "support/TestEngine.h"

using engine::Button;
using engine::Canvas;
using engine::Image;
using engine::PixelRect;
using engine::SceneObject;
using engine::Text;
using engine::UiDrawKind;
using engine::UiFrame;
using testing_support::TestEngine;

namespace {

// Follows the UI from components to the window: canvas scaling, the list of draws in window
// pixels, hit tests on that list, and the flag that says a menu has the mouse. Tests build
// elements under a canvas, call Build and read the frame, which is a snapshot: later changes to a
// component show after another Build. Draw order matters throughout, since a later draw lies in
// front of an earlier one, takes the point first, and decides whether a panel is behind a button.
// Expected rectangles are worked out from a 1280x720 reference.
struct ScaleCase {
  const char* name;
  glm::vec2 window;
  float scale;
  glm::vec2 canvasSize;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, FitsTheReferenceAndReachesTheWindowEdges) {
  const ScaleCase& c = GetParam();
  const auto s = engine::ComputeCanvasScale({1280.f, 720.f}, c.window);
  // The scale is the smaller of the two window-to-reference ratios. For 720x1280 these are 0.5625
  // and about 1.78, so 0.5625 is used.
  EXPECT_FLOAT_EQ(s.scale, c.scale);
  // The canvas size is the window divided by the scale, so the side with room to spare grows
  // beyond the reference: 1280x1024 at scale 1 gives a canvas 1024 high, not 720.
  EXPECT_FLOAT_EQ(s.size.x, c.canvasSize.x);
  EXPECT_FLOAT_EQ(s.size.y, c.canvasSize.y);
  // The reference rectangle always fits whole in the window.
  EXPECT_LE(1280.f * s.scale, c.window.x + 0.01f);
  // The hundredth of a pixel absorbs float rounding in the scale.
  EXPECT_LE(720.f * s.scale, c.window.y + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CanvasScaling,
    ::testing::Values(ScaleCase{"Reference", {1280, 720}, 1.f, {1280, 720}},
                      ScaleCase{"HalfSize", {640, 360}, 0.5f, {1280, 720}},
                      ScaleCase{"FullHd", {1920, 1080}, 1.5f, {1280, 720}},
                      ScaleCase{"Taller", {1280, 1024}, 1.f, {1280, 1024}},
                      ScaleCase{"UltraWide", {2560, 720}, 1.f, {2560, 720}},
                      ScaleCase{"PortraitPhone", {720, 1280}, 0.5625f, {1280, 1280.f / 0.5625f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScalingEdge, DegenerateSizesStayUsable) {
  // A plain ratio would give scale 0 here, and dividing the window by it would leave no usable
  // canvas size.
  const auto zeroWindow = engine::ComputeCanvasScale({1280.f, 720.f}, {0.f, 0.f});
  EXPECT_GT(zeroWindow.scale, 0.f);
  const auto zeroReference = engine::ComputeCanvasScale({0.f, 0.f}, {1280.f, 720.f});
  EXPECT_FLOAT_EQ(zeroReference.scale, 1.f);  // falls back to the 1280x720 reference
}

// A canvas with elements built in code.
class UiFrameTest : public ::testing::Test {
 protected:
  // The canvas goes on an object without a parent; elements are then created below that object.
  SceneObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
    SceneObject& o = t.engine.CreateObject(name);
    o.AddComponent<Canvas>()->sortOrder = sortOrder;
    return o;
  }
  template <class T>
  T* Element(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    return window_test::AddElement<T>(t.engine, parent, name, anchor, size, pos);
  }
  // The frame stays here, so what a test reads from it lives until the next Build.
  const UiFrame& Build(glm::vec2 window = {1280, 720}) {
    // Each call overwrites the one stored frame, so a reference or a HitTest pointer taken from an
    // earlier Build must not be used afterwards. Tests that read many draws copy the frame
    // instead.
    frame = engine::BuildUiFrame(t.engine, window);
    return frame;
  }

  TestEngine t;
  UiFrame frame;
};

// x and y are the top left corner in window pixels, with y growing downwards.
void ExpectRect(const PixelRect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

TEST_F(UiFrameTest, CentredElementLandsInTheWindowCentreAtEverySize) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Element<Image>(canvas, "Panel", {0.5f, 0.5f}, {400, 200});
  // Centred: (1280 - 400) / 2 = 440 and (720 - 200) / 2 = 260.
  ExpectRect(Build().draws.at(0).rect, 440, 260, 400, 200);
  // At scale 0.5 the panel is 200x100, which leaves 220 and 130 pixels at the left and top.
  ExpectRect(Build({640, 360}).draws.at(0).rect, 220, 130, 200, 100);
  // A wider window: the panel keeps its size and stays centred.
  ExpectRect(Build({2560, 720}).draws.at(0).rect, 1080, 260, 400, 200);
}

TEST_F(UiFrameTest, CornerAnchorsFollowTheWindowEdges) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* topRight = Element<Image>(canvas, "Coins", {1.f, 1.f}, {100, 50}, {-20, -10});
  // With this pivot the element's own top right corner, not its centre, sits 20 left of and 10
  // below the canvas corner. Its left edge is then 1280 - 20 - 100 = 1160.
  topRight->pivot = {1.f, 1.f};
  // Model y is up from the bottom; window y is down from the top.
  ExpectRect(Build().draws.at(0).rect, 1160, 10, 100, 50);
  // The scale stays 1 at this width, so the gap to the right edge is still 20: 2560 - 20 - 100 =
  // 2440.
  ExpectRect(Build({2560, 720}).draws.at(0).rect, 2440, 10, 100, 50);
}

TEST_F(UiFrameTest, StretchedElementsFillTheirParentAndChildrenLayOutInside) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* bg = Element<Image>(canvas, "Background", {0, 0}, {1, 1});
  // With this set the image covers the whole canvas in spite of its 1x1 size.
  bg->stretch = true;
  auto* panel = Element<Image>(canvas, "Panel", {0.5f, 0.5f}, {600, 400});
  auto* label = Element<Text>(panel->sceneObject(), "Title", {0.5f, 1.f}, {600, 80});
  // The label's top centre meets the panel's top centre, so both rectangles start at y = 160.
  // Anchored to the canvas instead, the label would start at 0.
  label->pivot = {0.5f, 1.f};
  const UiFrame f = Build();
  ASSERT_EQ(f.draws.size(), 3u);
  ExpectRect(f.draws[0].rect, 0, 0, 1280, 720);
  ExpectRect(f.draws[1].rect, 340, 160, 600, 400);
  ExpectRect(f.draws[2].rect, 340, 160, 600, 80);  // the panel's top strip
  EXPECT_EQ(f.draws[2].kind, UiDrawKind::Text);
  EXPECT_EQ(f.draws[2].text, label);
}

TEST_F(UiFrameTest, OnlyActiveObjectsWithEnabledComponentsDraw) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Element<Image>(canvas, "Shown", {0.5f, 0.5f}, {10, 10});
  auto* hidden = Element<Image>(canvas, "Hidden", {0.5f, 0.5f}, {10, 10});
  hidden->sceneObject().SetActive(false);
  auto* disabled = Element<Image>(canvas, "Disabled", {0.5f, 0.5f}, {10, 10});
  disabled->SetEnabled(false);
  auto* hiddenParent = Element<Image>(canvas, "HiddenParent", {0.5f, 0.5f}, {10, 10});
  Element<Text>(hiddenParent->sceneObject(), "ChildOfHidden", {0.5f, 0.5f}, {10, 10});
  // Deactivating the object takes its child with it, unlike disabling the component further down.
  hiddenParent->sceneObject().SetActive(false);
  // A disabled component hides only itself: the child below it still draws.
  auto* disabledParent = Element<Image>(canvas, "DisabledParent", {0.5f, 0.5f}, {10, 10});
  auto* child = Element<Text>(disabledParent->sceneObject(), "ChildOfDisabled", {0.5f, 0.5f}, {10, 10});
  disabledParent->SetEnabled(false);
  const UiFrame f = Build();
  // The two that remain are Shown and ChildOfDisabled, in creation order, which is why the child
  // is at index 1.
  ASSERT_EQ(f.draws.size(), 2u);
  EXPECT_EQ(f.draws[1].text, child);

  // A disabled canvas is the exception to a component hiding just itself: without it nothing below
  // is laid out or drawn.
  canvas.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(Build().draws.empty());
}

TEST_F(UiFrameTest, CanvasesDrawBySortOrderThenCreation) {
  // The canvas with the highest sort order is created first, so creation order alone would give a
  // wrong result. The two equal ones then show that ties keep creation order.
  SceneObject& top = MakeCanvas("Overlay", 10);
  SceneObject& first = MakeCanvas("First", 0);
  SceneObject& second = MakeCanvas("Second", 0);
  auto* a = Element<Text>(top, "A", {0.5f, 0.5f}, {10, 10});
  auto* b = Element<Text>(first, "B", {0.5f, 0.5f}, {10, 10});
  auto* c = Element<Text>(second, "C", {0.5f, 0.5f}, {10, 10});
  const UiFrame f = Build();
  ASSERT_EQ(f.draws.size(), 3u);
  EXPECT_EQ(f.draws[0].text, b);
  EXPECT_EQ(f.draws[1].text, c);
  EXPECT_EQ(f.draws[2].text, a);
}

TEST_F(UiFrameTest, ImagesCarrySpriteTintAndFill) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->shape = "key";
  sprite->color = {1.f, 0.5f, 1.f, 1.f};
  auto* bar = Element<Image>(canvas, "Bar", {0.5f, 0.5f}, {200, 20});
  bar->sprite = sprite;
  bar->color = {0.5f, 1.f, 1.f, 0.8f};
  bar->filled = true;
  bar->SetFillAmount(0.25f);
  const UiFrame f = Build();
  const auto& d = f.draws.at(0);
  EXPECT_EQ(d.shape, "key");
  EXPECT_FLOAT_EQ(d.fill, 0.25f);
  // Sprite and image colours are multiplied per channel: red is 1 * 0.5, green 0.5 * 1 and alpha 1
  // * 0.8. Putting the two halves in different channels shows that neither colour is dropped.
  EXPECT_FLOAT_EQ(d.color.r, 0.5f);
  EXPECT_FLOAT_EQ(d.color.g, 0.5f);
  EXPECT_FLOAT_EQ(d.color.a, 0.8f);
  // An image that is not filled shows whole whatever its amount.
  bar->filled = false;
  EXPECT_FLOAT_EQ(Build().draws.at(0).fill, 1.f);
}

TEST_F(UiFrameTest, TextScalesItsFontWithTheCanvas) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Element<Text>(canvas, "Label", {0.5f, 0.5f}, {100, 40})->fontSize = 40.f;
  // The font size is in canvas units: 40 * 0.5 = 20 pixels here, and 40 * 1.5 = 60 in the larger
  // window.
  EXPECT_FLOAT_EQ(Build({640, 360}).draws.at(0).fontPixels, 20.f);
  EXPECT_FLOAT_EQ(Build({1920, 1080}).draws.at(0).fontPixels, 60.f);
}

// --- Hit testing ---

TEST_F(UiFrameTest, ThePointHitsTheFrontMostElementAndItsControl) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* back = Element<Button>(canvas, "Back", {0.5f, 0.5f}, {400, 400});
  auto* front = Element<Button>(canvas, "Front", {0.5f, 0.5f}, {100, 100});
  const UiFrame f = Build();
  const auto* centre = f.HitTest({640, 360});
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->button.Get(), front);
  // Back spans x 440 to 840 and Front 590 to 690, so x = 460 is over Back alone.
  const auto* edge = f.HitTest({460, 360});
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->button.Get(), back);
  EXPECT_EQ(f.HitTest({10, 10}), nullptr);
}

TEST_F(UiFrameTest, ALabelOnAButtonHitsTheButton) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* button = Element<Button>(canvas, "Play", {0.5f, 0.5f}, {300, 80});
  button->sceneObject().AddComponent<Image>()->size = {300, 80};
  // The label is drawn last and covers the centre, so the point meets it first; the button has to
  // be found through its parent.
  Element<Text>(button->sceneObject(), "Label", {0.5f, 0.5f}, {280, 60});
  // The pointer refers into the fixture's stored frame, so it outlives this statement but not the
  // next Build.
  const auto* hit = Build().HitTest({640, 360});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->button.Get(), button);
}

TEST_F(UiFrameTest, AnImageInFrontBlocksAndNonTargetsLetThrough) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* button = Element<Button>(canvas, "Under", {0.5f, 0.5f}, {200, 200});
  auto* cover = Element<Image>(canvas, "Cover", {0.5f, 0.5f}, {200, 200});
  const auto* hit = Build().HitTest({640, 360});
  ASSERT_NE(hit, nullptr);
  // A hit without a control differs from no hit at all: the entry exists, and its button is null.
  EXPECT_EQ(hit->button.Get(), nullptr);  // the cover takes the point; no control behind it acts
  cover->raycastTarget = false;
  // Taken afresh because this Build replaces the frame the old pointer referred to.
  hit = Build().HitTest({640, 360});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->button.Get(), button);
}

TEST_F(UiFrameTest, HiddenControlsCannotBeHit) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* button = Element<Button>(canvas, "Gone", {0.5f, 0.5f}, {200, 200});
  button->sceneObject().SetActive(false);
  EXPECT_EQ(Build().HitTest({640, 360}), nullptr);
}

TEST_F(UiFrameTest, SliderValueFollowsThePointerAcrossItsRectangle) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* s = Element<engine::Slider>(canvas, "Volume", {0.5f, 0.5f}, {400, 40});
  s->minValue = 0.f;
  s->maxValue = 10.f;
  const UiFrame f = Build();
  const auto* hit = f.HitTest({640, 360});
  ASSERT_NE(hit, nullptr);
  ASSERT_EQ(hit->slider.Get(), s);
  EXPECT_FLOAT_EQ(engine::SliderValueAt(*s, hit->controlRect, 440), 0.f);
  // The slider is 400 wide and spans x 440 to 840, so 540 is a quarter of the way: 0.25 * 10 =
  // 2.5.
  EXPECT_FLOAT_EQ(engine::SliderValueAt(*s, hit->controlRect, 540), 2.5f);
  EXPECT_FLOAT_EQ(engine::SliderValueAt(*s, hit->controlRect, 840), 10.f);
  EXPECT_FLOAT_EQ(engine::SliderValueAt(*s, hit->controlRect, 2000), 10.f);  // past the end holds the end
  EXPECT_FLOAT_EQ(engine::SliderValueAt(*s, hit->controlRect, -50), 0.f);
}

// --- When the UI has the mouse ---

TEST_F(UiFrameTest, APanelWithAnInteractableButtonTakesTheMouse) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* panel = Element<Image>(canvas, "PausePanel", {0.5f, 0.5f}, {800, 500});
  auto* resume = Element<Button>(panel->sceneObject(), "Resume", {0.5f, 0.5f}, {200, 60});
  EXPECT_TRUE(Build().panelWithButtons);
  // The panel and button are both still present, so the flag depends on a button that can be used,
  // not just on one being there.
  resume->interactable = false;
  EXPECT_FALSE(Build().panelWithButtons);
  // Restored so that the next result can come from the hidden panel alone.
  resume->interactable = true;
  panel->sceneObject().SetActive(false);
  EXPECT_FALSE(Build().panelWithButtons);
}

TEST_F(UiFrameTest, ButtonsOverAFullScreenBackgroundAreAMenu) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* bg = Element<Image>(canvas, "Background", {0, 0}, {1, 1});
  bg->stretch = true;
  bg->raycastTarget = false;  // it need not take clicks to be a panel
  SceneObject& group = t.engine.CreateObject("MainMenuPanel", &canvas);
  // The group has a layout element but no image, so the button's own ancestors offer no panel.
  // What counts is the background, a sibling of the group drawn before it.
  group.AddComponent<engine::UIElement>()->size = {400, 300};
  Element<Button>(group, "Play", {0.5f, 0.5f}, {200, 60});
  EXPECT_TRUE(Build().panelWithButtons);
  // A faint overlay (a flash of blood on the HUD) is not a panel.
  bg->color.a = 0.3f;
  EXPECT_FALSE(Build().panelWithButtons);
}

TEST_F(UiFrameTest, APanelDrawnInFrontOfAButtonDoesNotMakeItAMenu) {
  SceneObject& canvas = MakeCanvas("Canvas");
  Element<Button>(canvas, "Pause", {0.5f, 0.5f}, {80, 80});
  // The overlay is large enough to cover the button but is created after it, so it lies in front
  // and not behind.
  Element<Image>(canvas, "Overlay", {0.5f, 0.5f}, {1280, 720})->raycastTarget = false;
  EXPECT_FALSE(Build().panelWithButtons);
}

TEST_F(UiFrameTest, AHudButtonInACornerLeavesTheMouseToTheGame) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* pause = Element<Button>(canvas, "PauseButton", {1.f, 1.f}, {80, 80}, {-50, -50});
  // The button's own image must not count as a panel behind it, or any button with a picture would
  // take the mouse.
  pause->sceneObject().AddComponent<Image>()->size = {80, 80};
  // This image lies at the bottom centre, x 440 to 840, well clear of the button in the top right
  // corner.
  auto* prompt = Element<Image>(canvas, "PromptBackdrop", {0.5f, 0.f}, {400, 60});
  (void)prompt;
  EXPECT_FALSE(Build().panelWithButtons);
}

TEST_F(UiFrameTest, ButtonsShowHoverAndPress) {
  SceneObject& canvas = MakeCanvas("Canvas");
  auto* b = Element<Button>(canvas, "Play", {0.5f, 0.5f}, {300, 80});
  // A button by itself draws nothing; the highlight below exists just while it is hovered or
  // pressed.
  EXPECT_TRUE(Build().draws.empty());
  // The last argument names the hovered button, then the pressed one; null means none is pressed.
  // Calling BuildUiFrame directly keeps this frame alongside the pressed one for the comparison.
  const UiFrame hovered = engine::BuildUiFrame(t.engine, {1280, 720}, {b, nullptr});
  ASSERT_EQ(hovered.draws.size(), 1u);
  EXPECT_EQ(hovered.draws[0].kind, UiDrawKind::Highlight);
  const UiFrame pressed = engine::BuildUiFrame(t.engine, {1280, 720}, {b, b});
  // A button that is both hovered and pressed still gets a single highlight.
  ASSERT_EQ(pressed.draws.size(), 1u);
  EXPECT_LT(pressed.draws[0].color.r, hovered.draws[0].color.r);  // pressed darkens, hover lightens
}

}  // namespace
