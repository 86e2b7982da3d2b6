// The window's input source: keys to movement, mouse to look, presses that last one frame,
// nothing while the UI has the input, and the on-screen stick, look area and buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/window/TouchControls.h"
#include "platform/window/WindowInput.h"

using engine::HeldKey;
using engine::PressKey;
using engine::TouchButton;
using engine::TouchControls;
using engine::WindowInput;

namespace {

// Feeds keys, presses, mouse motion and finger touches into the input objects and reads back the
// InputState the game would get. WindowInput is read with Poll and TouchControls with Contribute,
// and neither read uses the input up; EndFrame is what ends a press or a motion. Held keys and
// held fingers last until they are released. The last test joins the two through the TouchControls
// inside WindowInput.
TEST(WindowInput, KeysMoveAndDiagonalsAreNoFaster) {
  WindowInput in;
  in.SetHeld(HeldKey::Forward, true);
  EXPECT_FLOAT_EQ(in.Poll().move.y, 1.f);
  in.SetHeld(HeldKey::Right, true);
  const auto s = in.Poll();
  // Forward and right together would be (1, 1), of length 1.41; scaled back to length 1, each axis
  // is about 0.71.
  EXPECT_NEAR(glm::length(s.move), 1.f, 1e-5f);
  EXPECT_GT(s.move.x, 0.f);
  in.SetHeld(HeldKey::Back, true);  // forward and back cancel
  EXPECT_FLOAT_EQ(in.Poll().move.y, 0.f);
  in.SetHeld(HeldKey::Run, true);
  EXPECT_TRUE(in.Poll().run);
}

TEST(WindowInput, PressesAndMouseMotionCountForOneFrame) {
  WindowInput in;
  in.Press(PressKey::Interact);
  in.Press(PressKey::Pick);
  // Window y grows downwards, so -5 is a move up, and look.y must come out with the sign turned.
  in.AddMouseMotion({10.f, -5.f});
  const auto s = in.Poll();
  EXPECT_TRUE(s.interact);
  EXPECT_TRUE(s.pick);
  EXPECT_FALSE(s.touch);
  EXPECT_GT(s.look.x, 0.f);  // mouse right turns right
  EXPECT_GT(s.look.y, 0.f);  // mouse up looks up
  EXPECT_TRUE(in.Poll().interact) << "polling twice in a frame sees the same press";
  in.EndFrame();
  const auto next = in.Poll();
  EXPECT_FALSE(next.interact);
  EXPECT_FALSE(next.pick);
  EXPECT_EQ(next.look, glm::vec2(0.f));
}

TEST(WindowInput, NothingReachesTheGameWhileTheUiHasTheInput) {
  WindowInput in;
  in.SetHeld(HeldKey::Forward, true);
  in.Press(PressKey::Interact);
  in.SetGameInput(false);
  const auto s = in.Poll();
  EXPECT_EQ(s.move, glm::vec2(0.f));
  EXPECT_FALSE(s.interact);
  // No EndFrame was called in between, so the press is gone because the UI took the input and not
  // because a frame ended.
  in.SetGameInput(true);
  EXPECT_FALSE(in.Poll().interact) << "a press made before the menu closed does not leak into play";
  EXPECT_FLOAT_EQ(in.Poll().move.y, 1.f) << "a key still held keeps walking";
}

TEST(WindowInput, LosingFocusReleasesEverything) {
  WindowInput in;
  in.SetHeld(HeldKey::Left, true);
  in.SetHeld(HeldKey::Run, true);
  // The key-up events may go to another window once focus is lost, so held keys have to be dropped
  // here or the player would keep walking.
  in.ReleaseAll();
  EXPECT_EQ(in.Poll().move, glm::vec2(0.f));
  EXPECT_FALSE(in.Poll().run);
}

class Touch : public ::testing::Test {
 protected:
  // The layout is computed from the window size, so this has to come before a test reads positions
  // from it.
  void SetUp() override { touch.SetWindow({1280.f, 720.f}); }
  glm::vec2 ButtonAt(TouchButton which) {
    for (const auto& b : touch.layout().buttons)
      if (b.which == which) return b.centre;
    // ADD_FAILURE marks the test failed but lets it run on, so a point still has to be returned.
    ADD_FAILURE() << "no such button";
    return {};
  }
  TouchControls touch;
};

TEST_F(Touch, PushingTheStickUpWalksForward) {
  const glm::vec2 c = touch.layout().stickCentre;
  ASSERT_TRUE(touch.Down(1, c));
  // Minus y is up on the screen and becomes plus y in move. Twice the radius is limited to 1.
  touch.Move(1, c + glm::vec2{0.f, -touch.layout().stickRadius * 2.f});  // past the ring: full speed
  engine::InputState s;
  touch.Contribute(s);
  EXPECT_NEAR(s.move.y, 1.f, 1e-5f);
  EXPECT_NEAR(s.move.x, 0.f, 1e-5f);
  touch.Up(1);
  engine::InputState after;
  touch.Contribute(after);
  EXPECT_EQ(after.move, glm::vec2(0.f));
}

TEST_F(Touch, DraggingTheLookAreaTurns) {
  ASSERT_TRUE(touch.Down(7, {900.f, 200.f}));
  // The finger goes 50 right and 20 up, so both look axes are positive.
  touch.Move(7, {950.f, 180.f});
  engine::InputState s;
  touch.Contribute(s);
  EXPECT_GT(s.look.x, 0.f);
  EXPECT_GT(s.look.y, 0.f);
  // Finger 7 is still down, yet the next look is zero: only motion since the last frame counts,
  // not the distance from where the finger landed.
  touch.EndFrame();
  engine::InputState next;
  touch.Contribute(next);
  EXPECT_EQ(next.look, glm::vec2(0.f));
}

TEST_F(Touch, TwoFingersMoveAndLookAtOnce) {
  const glm::vec2 c = touch.layout().stickCentre;
  ASSERT_TRUE(touch.Down(1, c));
  ASSERT_TRUE(touch.Down(2, {900.f, 200.f}));
  // Each finger is followed by its id, so finger 1 on the stick and finger 2 on the look area
  // don't disturb each other.
  touch.Move(1, c + glm::vec2{touch.layout().stickRadius, 0.f});
  touch.Move(2, {880.f, 200.f});
  engine::InputState s;
  touch.Contribute(s);
  EXPECT_GT(s.move.x, 0.9f);
  EXPECT_LT(s.look.x, 0.f);
}

TEST_F(Touch, ButtonsPressForOneFrameAndShowWhileHeld) {
  ASSERT_TRUE(touch.Down(3, ButtonAt(TouchButton::Interact)));
  ASSERT_TRUE(touch.Down(4, ButtonAt(TouchButton::Hands)));
  engine::InputState s;
  touch.Contribute(s);
  EXPECT_TRUE(s.interact);
  EXPECT_TRUE(s.touch);
  EXPECT_FALSE(s.pick);
  EXPECT_TRUE(touch.IsHeld(TouchButton::Interact));
  // Ends the press although finger 3 is still down; holding a button doesn't repeat it.
  touch.EndFrame();
  engine::InputState next;
  touch.Contribute(next);
  EXPECT_FALSE(next.interact);
  touch.Up(3);
  EXPECT_FALSE(touch.IsHeld(TouchButton::Interact));
}

TEST_F(Touch, ALeftSidePressAwayFromTheStickIsNotTaken) {
  EXPECT_FALSE(touch.Down(1, {100.f, 100.f}));
}

TEST_F(Touch, LayoutScalesWithTheWindow) {
  // Replaces the layout SetUp made, at half its size; the buttons must still end inside the right
  // and bottom edges.
  touch.SetWindow({640.f, 360.f});
  EXPECT_FLOAT_EQ(touch.layout().stickRadius, 52.5f);
  for (const auto& b : touch.layout().buttons) {
    EXPECT_LT(b.centre.x + b.radius, 640.f);
    EXPECT_LT(b.centre.y + b.radius, 360.f);
  }
}

TEST(WindowInputWithTouch, TheControlsCountOnlyInTouchMode) {
  WindowInput in;
  in.touch().SetWindow({1280.f, 720.f});
  const glm::vec2 c = in.touch().layout().stickCentre;
  in.touch().Down(1, c);
  in.touch().Move(1, c + glm::vec2{0.f, -200.f});
  EXPECT_EQ(in.Poll().move, glm::vec2(0.f));
  // The finger went down before the mode was on, and its push counts at once, without a new touch.
  in.touchMode = true;
  EXPECT_GT(in.Poll().move.y, 0.9f);
}

}  // namespace
