// The Wi-Fi shortcut: the intent it starts through the bridge, the error line off Android or
// when a bridge step fails, and the release of every bridge object either way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrontendScene.h"
#include "game/frontend/OpenWifiSettings.h"
#include "platform/services/AndroidBridge.h"

using frontend_test::FrontendEngine;

namespace {

// Puts the component on an object made in code, without a scene. The engine owns it, so shortcut
// is a plain pointer valid for as long as f lives. Each test chooses its own bridge before making
// the call.
class WifiShortcut : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& o = f.engine.CreateObject("WifiButton");
    shortcut = o.AddComponent<OpenWifiSettings>();
  }
  FrontendEngine f;
  OpenWifiSettings* shortcut = nullptr;
};

TEST_F(WifiShortcut, OnTheDesktopLogsTheErrorLineAndDoesNothingElse) {
  services::ScopedAndroidBridge desktop(std::make_shared<services::DesktopAndroidBridge>());
  shortcut->OpenWiFiSettings();
  const auto entries = f.log->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
  // The text after the prefix comes from the bridge's own error, so the log says why the step
  // failed.
  EXPECT_EQ(entries[0].message, "Failed to open WiFi settings: no Android runtime in this desktop build");
}

TEST_F(WifiShortcut, StartsTheWifiSettingsIntentFromTheActivityAndReleasesBoth) {
  auto bridge = std::make_shared<services::ScriptedAndroidBridge>();
  services::ScopedAndroidBridge scoped(bridge);
  shortcut->OpenWiFiSettings();
  // The scripted bridge numbers objects as it hands them out: the activity is 1 and the intent 2.
  // The order matters, because both must live until startActivity has returned; they are then
  // released newest first.
  EXPECT_EQ(bridge->Calls(), (std::vector<std::string>{
                                 "CurrentActivity", "NewObject android.content.Intent android.settings.WIFI_SETTINGS",
                                 "CallVoid 1 startActivity 2", "Release 2", "Release 1"}));
  EXPECT_EQ(bridge->LiveObjects(), 0u);
  EXPECT_TRUE(f.log->Entries().empty());
}

class WifiBridgeFailure : public WifiShortcut, public ::testing::WithParamInterface<const char*> {};

// Each step fails at a different depth: at CurrentActivity nothing is held yet, at NewObject the
// activity is, and at CallVoid both objects are. The count of live objects must return to zero
// each time.
TEST_P(WifiBridgeFailure, IsLoggedWithItsMessageAndLeaksNothing) {
  auto bridge = std::make_shared<services::ScriptedAndroidBridge>();
  bridge->FailOn(GetParam(), "ActivityNotFoundException: no Wi-Fi settings screen");
  services::ScopedAndroidBridge scoped(bridge);
  shortcut->OpenWiFiSettings();
  EXPECT_EQ(bridge->LiveObjects(), 0u);
  const auto entries = f.log->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
  EXPECT_EQ(entries[0].message, "Failed to open WiFi settings: ActivityNotFoundException: no Wi-Fi settings screen");
}

// The values are both the step names that FailOn matches and the test names.
INSTANTIATE_TEST_SUITE_P(Steps, WifiBridgeFailure, ::testing::Values("CurrentActivity", "NewObject", "CallVoid"),
                         [](const auto& info) { return std::string(info.param); });

// A bridge whose runtime raises something that is not a standard exception.
class OddlyFailingBridge final : public services::AndroidBridge {
 public:
  services::JavaObject CurrentActivity() override { return {7}; }
  // Throws a plain int, which a handler for std::exception does not catch; only a catch-all does.
  services::JavaObject NewObject(const std::string&, const std::string&) override { throw 42; }
  void CallVoid(services::JavaObject, const std::string&, services::JavaObject) override {}
  void Release(services::JavaObject) noexcept override { ++released; }
  int released = 0;
};

TEST_F(WifiShortcut, AnyOtherErrorIsLoggedToo) {
  auto bridge = std::make_shared<OddlyFailingBridge>();
  services::ScopedAndroidBridge scoped(bridge);
  EXPECT_NO_THROW(shortcut->OpenWiFiSettings());
  // One release, for the activity: the intent was never created, so there is no second object to
  // give back.
  EXPECT_EQ(bridge->released, 1);
  const auto entries = f.log->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
  // An int carries no message, so a fixed text takes its place.
  EXPECT_EQ(entries[0].message, "Failed to open WiFi settings: unknown error");
}

}  // namespace
