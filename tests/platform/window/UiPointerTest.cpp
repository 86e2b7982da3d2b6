// The pointer on the scene's UI: a click is a press and a release on the same button and
// calls its bindings; sliders drag and call their change bindings with the value; hidden,
// covered or dimmed controls do nothing, and while a full-screen ad is up only its own
// canvas takes the pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FrameOverlay.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UI.h"
#include "platform/services/AdScreen.h"
#include "platform/window/UiFrame.h"
#include "platform/window/UiPointer.h"
#include "support/TestEngine.h"

using engine::Button;
using engine::SceneObject;
using engine::Slider;
using engine::UiPointer;
using testing_support::TestEngine;

namespace {

// Drives a UiPointer by hand with Down, Move and Up and judges it by what a recording component
// was told. Each control's binding leads by name to an op of Menu, and that op appends to calls,
// so order and count of calls can be compared exactly. The fixture puts its controls on a panel
// under one canvas, and a press is resolved against a UiFrame built from the scene for a 1280x720
// window. Tests that change the scene build a new frame before using the pointer again.
struct Menu : engine::Component {
  std::vector<std::string> calls;
  void Play() { calls.push_back("Play"); }
  void Hide() {
    calls.push_back("Hide");
    if (panel) panel->SetActive(false);
  }
  // std::to_string writes six decimals, so 0.5 is recorded as "Volume 0.500000", the form the
  // slider test compares.
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
  // Not owned: the engine's object, set in SetUp. The buttons are its children, so Hide switches
  // off the very button whose click is running it.
  SceneObject* panel = nullptr;
};

// The names given here are the ones Bind puts into a binding; a renamed component or op has to
// change in both places.
void RegisterMenu(engine::TypeRegistry& r) {
  r.Component<Menu>("Menu").Op("Play", &Menu::Play).Op("Hide", &Menu::Hide).Op("Volume", &Menu::Volume);
}

class UiPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& manager = t.engine.CreateObject("Manager");
    menu = manager.AddComponent<Menu>();
    canvas = &t.engine.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    panel = &t.engine.CreateObject("Panel", canvas);
    panel->AddComponent<engine::Image>()->size = {800, 600};
    menu->panel = panel;
  }
  // Names the call instead of pointing at it: target object, component name and op name, matched
  // to what RegisterMenu registered.
  engine::Binding Bind(const std::string& op) {
    engine::Binding b;
    b.target = &menu->sceneObject();
    b.component = "Menu";
    b.op = op;
    return b;
  }
  // The button becomes a child of the panel, so switching the panel off takes it along. The
  // returned pointer belongs to the engine and is good only while the object lives.
  Button* AddButton(const std::string& name, glm::vec2 position, const std::string& op) {
    SceneObject& o = t.engine.CreateObject(name, panel);
    auto* b = o.AddComponent<Button>();
    b->size = {200, 60};
    b->position = position;
    b->onClick.push_back(Bind(op));
    return b;
  }
  // The size must agree with At, which uses half of it, 640 and 360, as the centre.
  engine::UiFrame Frame() { return engine::BuildUiFrame(t.engine, {1280, 720}); }

  // Declared before pointer, so it is destroyed after it: the engine and its controls outlive the
  // UiPointer.
  TestEngine t{RegisterMenu};
  Menu* menu = nullptr;
  SceneObject* canvas = nullptr;
  SceneObject* panel = nullptr;
  UiPointer pointer;
};

// Window pixels of a button placed at `position` (offset from the centre, y up).
glm::vec2 At(glm::vec2 position) { return {640.f + position.x, 360.f - position.y}; }

TEST_F(UiPointerTest, PressAndReleaseOnAButtonClicksItOnce) {
  AddButton("Play", {0, 100}, "Play");
  const auto f = Frame();
  EXPECT_TRUE(pointer.Down(f, At({0, 100})));
  EXPECT_TRUE(menu->calls.empty());  // nothing happens until the release
  // The release need not hit the pressed pixel. The button covers x 540 to 740 and y 230 to 290,
  // and this point is (650, 265), still inside.
  EXPECT_TRUE(pointer.Up(f, At({10, 95})));
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Play"});
  EXPECT_FALSE(pointer.Up(f, At({0, 100})));  // a second release is not a click
  EXPECT_EQ(menu->calls.size(), 1u);
}

TEST_F(UiPointerTest, ReleasingElsewhereCancelsTheClick) {
  AddButton("Play", {0, 100}, "Play");
  AddButton("Quit", {0, -100}, "Hide");
  const auto f = Frame();
  pointer.Down(f, At({0, 100}));
  pointer.Up(f, At({0, -100}));  // over another button: neither is clicked
  pointer.Down(f, At({0, 100}));
  pointer.Up(f, At({500, 300}));  // off every control
  EXPECT_TRUE(menu->calls.empty());
}

TEST_F(UiPointerTest, PressOnNothingIsLeftToTheGame) {
  AddButton("Play", {0, 100}, "Play");
  const auto f = Frame();
  // False tells the caller that the UI did not take the press. The point lies outside the button
  // and the panel, whose 800x600 leaves a margin all round the window.
  EXPECT_FALSE(pointer.Down(f, {5, 5}));
  EXPECT_FALSE(pointer.Holding());
}

TEST_F(UiPointerTest, DimmedButtonsTakeThePressButDoNothing) {
  AddButton("Play", {0, 100}, "Play")->interactable = false;
  const auto f = Frame();
  // True although nothing will be called: a dimmed button still keeps the press from falling
  // through to the game.
  EXPECT_TRUE(pointer.Down(f, At({0, 100})));
  pointer.Up(f, At({0, 100}));
  EXPECT_TRUE(menu->calls.empty());
}

TEST_F(UiPointerTest, AButtonHiddenBeforeTheReleaseIsNotClicked) {
  AddButton("Play", {0, 100}, "Play");
  const auto f = Frame();
  pointer.Down(f, At({0, 100}));
  panel->SetActive(false);  // e.g. a timer closed the panel meanwhile
  // The release gets a frame built after the panel went off, so press and release see different
  // scenes.
  pointer.Up(Frame(), At({0, 100}));
  EXPECT_TRUE(menu->calls.empty());
}

TEST_F(UiPointerTest, AClickThatHidesItsPanelLeavesNothingClickable) {
  AddButton("Close", {0, 0}, "Hide");
  auto f = Frame();
  pointer.Down(f, At({0, 0}));
  // Hide runs inside this call and deactivates the parent of the button being clicked; the pointer
  // has to survive that.
  pointer.Up(f, At({0, 0}));
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Hide"});
  f = Frame();
  EXPECT_FALSE(pointer.Down(f, At({0, 0})));
}

TEST_F(UiPointerTest, AButtonDestroyedWhileHeldIsForgotten) {
  Button* b = AddButton("Play", {0, 100}, "Play");
  const auto f = Frame();
  pointer.Down(f, At({0, 100}));
  t.engine.Destroy(&b->sceneObject());
  // A step runs between Destroy and the release. From here b may dangle, so the test doesn't touch
  // it again.
  t.Steps(1);
  EXPECT_FALSE(pointer.Up(Frame(), At({0, 100})));
  EXPECT_TRUE(menu->calls.empty());
}

TEST_F(UiPointerTest, DraggingASliderSetsItsValueAndCallsItsBindings) {
  SceneObject& o = t.engine.CreateObject("Music", panel);
  auto* s = o.AddComponent<Slider>();
  // Centred in the window, the slider spans x 440 to 840, and its value is (x - 440) / 400: 640
  // gives 0.5, 740 gives 0.75, and 2000 would give 3.9 but is held at 1.
  s->size = {400, 40};
  s->onValueChanged.push_back(Bind("Volume"));
  const auto f = Frame();
  EXPECT_TRUE(pointer.Down(f, {640, 360}));  // the middle
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
  pointer.Move(f, {740, 500});  // dragging keeps the slider even off its rectangle
  EXPECT_FLOAT_EQ(s->value(), 0.75f);
  pointer.Move(f, {2000, 360});
  EXPECT_FLOAT_EQ(s->value(), 1.f);
  pointer.Up(f, {2000, 360});
  // x 440 is the slider's left end, so a drag still in force would bring the value to 0 and add a
  // fourth call.
  pointer.Move(f, {440, 360});  // released: moving no longer changes it
  EXPECT_FLOAT_EQ(s->value(), 1.f);
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Volume 0.500000", "Volume 0.750000", "Volume 1.000000"}));
}

TEST_F(UiPointerTest, HoverFollowsThePointer) {
  Button* b = AddButton("Play", {0, 100}, "Play");
  const auto f = Frame();
  pointer.Move(f, At({0, 100}));
  EXPECT_EQ(pointer.Look().hovered, b);
  pointer.Move(f, {5, 5});
  EXPECT_EQ(pointer.Look().hovered, nullptr);
}

/// Suspends the game without drawing anything, so only the pointer's gate stands in the way.
struct Suspender final : engine::FrameOverlay {
  void OverlayUpdate(float) override {}
  bool SuspendsGame() const override { return true; }
};

TEST_F(UiPointerTest, WhileTheGameIsSuspendedOnlyTheTopCanvasTakesThePointer) {
  AddButton("Play", {0, 100}, "Play");
  SceneObject& top = t.engine.CreateObject("Top");
  top.AddComponent<engine::Canvas>()->sortOrder = 10;
  // Quit hangs under Top and not under the panel, so its Hide binding switches off the other
  // canvas's panel and leaves Quit itself active.
  SceneObject& quit = t.engine.CreateObject("Quit", &top);
  auto* b = quit.AddComponent<Button>();
  b->size = {200, 60};
  b->position = {0, -100};
  b->onClick.push_back(Bind("Hide"));
  t.engine.SetOverlay(std::make_shared<Suspender>());
  auto f = Frame();
  EXPECT_FALSE(pointer.Down(f, At({0, 100}))) << "a canvas below the top one is out of reach";
  pointer.Up(f, At({0, 100}));
  EXPECT_TRUE(pointer.Down(f, At({0, -100})));
  pointer.Up(f, At({0, -100}));
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Hide"});
  t.engine.SetOverlay(nullptr);
  // The click on Quit ran Hide, which left the panel off; without this Play would stay unreachable
  // for a reason that has nothing to do with the overlay.
  panel->SetActive(true);
  f = Frame();
  pointer.Down(f, At({0, 100}));
  pointer.Up(f, At({0, 100}));
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Hide", "Play"})) << "the game back, its canvas too";
}

TEST_F(UiPointerTest, AFullScreenAdTakesEveryPressAndOnlyItsCloseControlClicks) {
  AddButton("Play", {0, 0}, "Play");  // under the ad's card
  AddButton("Corner", {540, 300}, "Play");  // under the close control, top right
  auto& screen = services::AdScreenOf(t.engine);
  bool closed = false;
  // The last callback writes to closed by reference, so closed has to outlive the ad.
  screen.ShowFullScreen({.network = "direct network", .countdownSeconds = 1.f}, {{}, {}, [&](bool) { closed = true; }});
  t.Steps(1);
  ASSERT_TRUE(screen.FullScreenUp());
  // These clicks come while the countdown is still running, one in the middle and one in the
  // corner, each right above a game button that would record "Play".
  for (glm::vec2 p : {At({0, 0}), At({540, 300})}) {
    pointer.Down(Frame(), p);
    pointer.Up(Frame(), p);
  }
  EXPECT_TRUE(menu->calls.empty()) << "the game's buttons under the ad are not clicked";
  // Lets the one-second countdown run out before the close control is asked for.
  t.Steps(60);
  Button* close = screen.CloseControl();
  ASSERT_NE(close, nullptr);
  const glm::vec4 r = close->CanvasRect();
  // CanvasRect is x, y, width, height with y counted up from the bottom, while the pointer wants y
  // down, hence 720 minus the middle. A rectangle {1000, 600, 200, 60} would give (1100, 90).
  const glm::vec2 centre{r.x + r.z * 0.5f, 720.f - (r.y + r.w * 0.5f)};
  EXPECT_TRUE(pointer.Down(Frame(), centre));
  pointer.Up(Frame(), centre);
  EXPECT_TRUE(closed) << "the close control takes the click";
  EXPECT_TRUE(menu->calls.empty());
  // Steps the engine once after the close, before the game's button is tried again.
  t.Steps(1);
  pointer.Down(Frame(), At({0, 0}));
  pointer.Up(Frame(), At({0, 0}));
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Play"}) << "the ad gone, the game's button clicks again";
}

}  // namespace
