// Focus as the engine hears it: keyboard focus and minimising, reported only on change.
#include <gtest/gtest.h>

#include "platform/window/FocusState.h"

using engine::FocusState;
using engine::WindowFocusEvent;

namespace {

TEST(FocusState, ReportsOnlyChanges) {
  FocusState f;
  EXPECT_TRUE(f.Focused());
  EXPECT_EQ(f.Apply(WindowFocusEvent::FocusGained), std::nullopt);  // already focused
  EXPECT_EQ(f.Apply(WindowFocusEvent::FocusLost), false);
  EXPECT_EQ(f.Apply(WindowFocusEvent::FocusLost), std::nullopt);
  EXPECT_EQ(f.Apply(WindowFocusEvent::FocusGained), true);
}

TEST(FocusState, MinimisedCountsAsAwayEvenWithKeyboardFocus) {
  FocusState f;
  EXPECT_EQ(f.Apply(WindowFocusEvent::Minimized), false);
  // Some window systems keep keyboard focus on a minimised window, or send it first.
  EXPECT_EQ(f.Apply(WindowFocusEvent::FocusGained), std::nullopt);
  EXPECT_EQ(f.Apply(WindowFocusEvent::Restored), true);
}

TEST(FocusState, RestoredWithoutFocusStaysAway) {
  FocusState f;
  f.Apply(WindowFocusEvent::FocusLost);
  EXPECT_EQ(f.Apply(WindowFocusEvent::Minimized), std::nullopt);
  EXPECT_EQ(f.Apply(WindowFocusEvent::Restored), std::nullopt);  // still no keyboard focus
  EXPECT_FALSE(f.Focused());
  EXPECT_EQ(f.Apply(WindowFocusEvent::FocusGained), true);
}

}  // namespace
