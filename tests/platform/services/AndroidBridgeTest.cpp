// The Android bridge slot and its stand-ins: the desktop bridge raises on every call, a
// bridge installed for a scope is put back afterwards, and scoped objects are released when
// a later call raises.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/services/AndroidBridge.h"

namespace {

TEST(AndroidBridge, TheDefaultIsTheDesktopStandInThatRaisesOnEveryCall) {
  auto bridge = services::CurrentAndroidBridge();
  ASSERT_NE(bridge, nullptr);
  EXPECT_THROW((void)bridge->CurrentActivity(), services::AndroidError);
  EXPECT_THROW((void)bridge->NewObject("android.content.Intent", "x"), services::AndroidError);
  EXPECT_THROW(bridge->CallVoid({1}, "startActivity", {2}), services::AndroidError);
  // Release is the exception to the raising calls. Scoped objects release from their destructors,
  // where an exception thrown during unwinding would end the program.
  EXPECT_NO_THROW(bridge->Release({1}));
}

TEST(AndroidBridge, AScopedBridgeIsInUseForItsScopeOnly) {
  auto before = services::CurrentAndroidBridge();
  auto scripted = std::make_shared<services::ScriptedAndroidBridge>();
  {
    services::ScopedAndroidBridge scoped(scripted);
    // The pointers themselves are compared, so this checks for the very same bridge and not just
    // one of the same kind.
    EXPECT_EQ(services::CurrentAndroidBridge(), scripted);
  }
  EXPECT_EQ(services::CurrentAndroidBridge(), before);
}

TEST(AndroidBridge, InstallingNothingBringsBackTheDesktopStandIn) {
  // SetAndroidBridge hands back the bridge it replaced. The slot is shared by the whole process,
  // so it is put back at the end for the tests that follow.
  auto previous = services::SetAndroidBridge(std::make_shared<services::ScriptedAndroidBridge>());
  services::SetAndroidBridge(nullptr);
  auto now = services::CurrentAndroidBridge();
  EXPECT_NE(dynamic_cast<services::DesktopAndroidBridge*>(now.get()), nullptr);
  services::SetAndroidBridge(previous);
}

TEST(AndroidBridge, ScopedObjectsAreReleasedWhenALaterCallRaises) {
  services::ScriptedAndroidBridge bridge;
  // The bridge is declared outside the try block, so it outlives both scoped objects. When
  // CallVoid raises, b and then a are destroyed before the handler runs, and the count can be
  // checked afterwards.
  bridge.FailOn("CallVoid", "boom");
  try {
    services::ScopedJavaObject a(bridge, bridge.CurrentActivity());
    services::ScopedJavaObject b(bridge, bridge.NewObject("C", "t"));
    bridge.CallVoid(a.get(), "m", b.get());
    ADD_FAILURE() << "CallVoid should have raised";
  } catch (const services::AndroidError& e) {
    EXPECT_STREQ(e.what(), "boom");
  }
  EXPECT_EQ(bridge.LiveObjects(), 0u);
}

TEST(AndroidBridge, SlotIsSafeToUseFromSeveralThreads) {
  auto before = services::CurrentAndroidBridge();
  std::vector<std::thread> threads;
  // Thread 0 replaces the bridge 2000 times while three others read the slot 2000 times each. A
  // reader's shared pointer keeps its bridge alive even if it is replaced meanwhile.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) {
        if (t == 0)
          services::SetAndroidBridge(std::make_shared<services::ScriptedAndroidBridge>());
        else
          EXPECT_NE(services::CurrentAndroidBridge(), nullptr);
      }
    });
  for (auto& th : threads) th.join();
  services::SetAndroidBridge(before);
}

}  // namespace
