// The consent screen: the first run waits for OK and records "ConsentAd"; later runs skip the
// panel; either way the main menu opens about 13.1 seconds after the bar starts. The privacy
// link opens only http(s) addresses.
#include <gtest/gtest.h>

#include <string>

#include "FrontendScene.h"
#include "game/frontend/AdsConsentFirstController.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"

using frontend_test::FrontendEngine;

namespace {

// The link is pasted into the JSON unescaped, so it must not contain quotes or backslashes. An
// empty link leaves PrivacyLink in the scene as an empty string instead of omitting it. Controller
// is a root of its own, outside the panel that it hides.
std::string ConsentScene(const std::string& privacyLink = "") {
  return R"({"objects": [
      {"name": "Controller", "components": [
        {"type": "AdsConsentFirstController", "consentpanel": {"ref": "Canvas/ConsentPanel"},
         "Loading": {"ref": "Canvas/Loading"}, "LoadBar": {"ref": "Canvas/Loading/Bar"},
         "PrivacyLink": ")" +
         privacyLink + R"("}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "ConsentPanel", "children": [
          {"name": "Ok", "components": [{"type": "Button", "onClick": [
            {"target": {"ref": "Controller"}, "component": "AdsConsentFirstController", "op": "Okbutton"}]}]},
          {"name": "Privacy", "components": [{"type": "Button", "onClick": [
            {"target": {"ref": "Controller"}, "component": "AdsConsentFirstController", "op": "PrivacyOpen"}]}]}]},
        {"name": "Loading", "children": [{"name": "Bar", "components": [{"type": "Image", "filled": true}]}]}]}]})";
}

class ConsentScreen : public ::testing::Test {
 protected:
  void Open(const std::string& privacyLink = "") {
    f.Scene("Consent", ConsentScene(privacyLink));
    f.Open("Consent");
    bar = f.Get<engine::Image>("Canvas/Loading/Bar");
  }
  // The button is the name of a child of ConsentPanel, here Ok or Privacy. The click runs the
  // operation wired in the scene text, so the operation names are covered too.
  void Press(const std::string& button) { f.Get<engine::Button>("Canvas/ConsentPanel/" + button)->Click(); }
  // Frames from now until the main menu is the running scene.
  int FramesToMainMenu() {
    // The limit of 2000 frames is about 33 s, well above the expected 787. If the menu never opens
    // the result is -1, which fails the callers' checks.
    return f.FramesUntil([&] { return f.Active() == "MainMenu"; }, 2000);
  }

  FrontendEngine f;
  engine::Image* bar = nullptr;
};

TEST_F(ConsentScreen, FirstRunAsksAndWritesNothingUntilOk) {
  Open();
  EXPECT_TRUE(f.Shown("Canvas/ConsentPanel"));
  EXPECT_FALSE(f.Shown("Canvas/Loading"));
  // More than twice the 13.1 s that the bar needs, so a bar that started without OK would already
  // have opened the menu.
  f.Seconds(30.f);
  EXPECT_EQ(f.Active(), "Consent");
  EXPECT_FALSE(f.engine.prefs().HasKey("ConsentAd"));
}

TEST_F(ConsentScreen, OkRecordsConsentAndOpensTheMainMenuAbout13Point1SecondsLater) {
  Open();
  // The wait before the press shows that the 13.1 s run from OK and not from the opening of the
  // scene. The checks after the press step no frame, so the panel, the stored value and the empty
  // bar must all be set within the click.
  f.Seconds(2.f);
  Press("Ok");
  EXPECT_FALSE(f.Shown("Canvas/ConsentPanel"));
  EXPECT_TRUE(f.Shown("Canvas/Loading"));
  EXPECT_EQ(f.engine.prefs().GetInt("ConsentAd"), 1);
  EXPECT_EQ(bar->fillAmount(), 0.f);
  // 4 s of pause, then 91 steps of 0.1 s; the load shows in the frame after it is asked for.
  EXPECT_NEAR(FramesToMainMenu(), 13.1 * 60 + 1, 2);
}

TEST_F(ConsentScreen, BarStopsJustPastNinetyPercent) {
  Open();
  Press("Ok");
  // The pause ends at 4 s and the steps are 0.1 s apart, so at 4.05 s exactly one step of 0.01 has
  // been added.
  f.Seconds(4.05f);
  EXPECT_NEAR(bar->fillAmount(), 0.01f, 1e-6f);
  // Stopping at the pending load lets the bar be read before the menu replaces the scene. The 91
  // steps of 0.01 add up to 0.91; the tolerance is wider here because the rounding of many
  // additions builds up.
  f.FramesUntil([&] { return f.engine.scenes().HasPendingLoad(); }, 2000);
  EXPECT_NEAR(bar->fillAmount(), 0.91f, 1e-4f);
}

TEST_F(ConsentScreen, LaterRunSkipsThePanelAndLoadsTheMenuOnItsOwn) {
  // The stored value stands for an earlier run and must be there before Open, whose first frame
  // already chooses between panel and bar.
  f.engine.prefs().SetInt("ConsentAd", 1);
  Open();
  EXPECT_FALSE(f.Shown("Canvas/ConsentPanel"));
  EXPECT_TRUE(f.Shown("Canvas/Loading"));
  // The bar starts during the frame that Open runs, so that frame is added to the count. In the OK
  // test the bar starts between frames and nothing is added.
  EXPECT_NEAR(1 + FramesToMainMenu(), 13.1 * 60 + 1, 2);
}

TEST_F(ConsentScreen, ArrivingWithTimeFrozenStillRunsTheBar) {
  f.engine.prefs().SetInt("ConsentAd", 1);
  // Time is frozen before the scene loads, as if the previous scene had left it so. The scene has
  // to set the scale back to 1 in its first frame. A count above 0 means that the menu opened,
  // since a timeout gives -1.
  f.engine.time().SetTimeScale(0.f);
  Open();
  EXPECT_EQ(f.engine.time().timeScale(), 1.f);
  EXPECT_GT(FramesToMainMenu(), 0);
}

// --- Privacy link ---

struct PrivacyCase {
  const char* name;
  const char* link;     // the scene's PrivacyLink
  const char* setting;  // web.privacyPolicy
  const char* opened;   // nullptr: nothing is opened and a warning says why
};

class PrivacyLink : public ConsentScreen, public ::testing::WithParamInterface<PrivacyCase> {};

TEST_P(PrivacyLink, OpensOnlyAnHttpAddress) {
  // The setting is the fallback for an empty PrivacyLink in the scene, so both are in place before
  // the button is pressed.
  f.engine.settings().SetString("web.privacyPolicy", GetParam().setting);
  Open(GetParam().link);
  Press("Privacy");
  Press("Privacy");  // any number of times; it changes nothing else
  if (GetParam().opened) {
    // Two presses must hand over the address twice: the button is not used up by the first press.
    EXPECT_EQ(*f.opened, (std::vector<std::string>{GetParam().opened, GetParam().opened}));
  } else {
    EXPECT_TRUE(f.opened->empty());
    // One entry for each press and nothing else in the log, so a refused address is reported every
    // time and other messages would fail the test.
    EXPECT_EQ(f.log->Entries().size(), 2u);
    EXPECT_EQ(f.log->Entries().at(0).level, engine::LogLevel::Warning);
    EXPECT_NE(f.log->Entries().at(0).message.find("privacy policy"), std::string::npos);
  }
  EXPECT_TRUE(f.Shown("Canvas/ConsentPanel"));
  EXPECT_FALSE(f.engine.prefs().HasKey("ConsentAd"));
}

// A link in the scene wins over the build setting, as FromTheScene shows with two different
// addresses. The scheme is checked whichever source is used: NotWeb fails through the scene link
// and BadSetting through the setting.
INSTANTIATE_TEST_SUITE_P(Addresses, PrivacyLink,
                         ::testing::Values(PrivacyCase{"FromTheBuildSetting", "", "https://example.org/privacy",
                                                       "https://example.org/privacy"},
                                           PrivacyCase{"FromTheScene", "http://example.org/p",
                                                       "https://example.org/other", "http://example.org/p"},
                                           PrivacyCase{"NowhereSet", "", "", nullptr},
                                           PrivacyCase{"NotWeb", "file:///etc/passwd", "", nullptr},
                                           PrivacyCase{"BadSetting", "", "javascript:alert(1)", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the controller is a child of the panel that it hides on OK, so it would be hidden along
// with it. The other fields are left out and yet one problem is expected, so their absence is not
// reported.
TEST(ConsentSceneCheck, ReportsAPanelThatHoldsTheController) {
  FrontendEngine f;
  const std::string text = R"({"objects": [{"name": "Panel", "children": [{"name": "Controller", "components": [
      {"type": "AdsConsentFirstController", "consentpanel": {"ref": "Panel"}}]}]}]})";
  testing_support::SceneFixture scene(f.engine, "Consent.json");
  ASSERT_TRUE(scene.Stage(text)) << scene.error;
  const auto problems = scene.Problems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("consentpanel holds this component"), std::string::npos) << problems[0];
}

}  // namespace
