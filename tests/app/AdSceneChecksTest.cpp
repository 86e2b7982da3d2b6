// Tests for the ad checks: one small scene file under tests/data per fault (a break panel the HUD
// covers, one without its second close button, one whose button ends another loop's break, a
// loop without panels, the no-ad notice on a canvas that dies with its scene, a banner over the
// pause button, the medium rectangle over its own screen's button, a banner that covers a
// button only on a wide screen (both slots there: one line), a button that doubles coins without a video), the lines
// each gives, and the shipped scenes, which pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "app/AdSceneChecks.h"
#include "game/GameTypes.h"
#include "platform/engine/SceneLoader.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

namespace {

using testing::HasSubstr;
using testing_support::TestEngine;

// Scenes are staged through SceneFixture, and Problems runs CheckAdScreens over them and returns
// one string per problem. The fault files and most inline scenes are checked with empty build
// facts, so what they report comes from the scene itself. The level tests pass in a placement and
// whether banners are asked for, as if another scene had supplied them. The last test gathers
// those facts from the shipped scenes first and then checks the scenes against them.
const std::filesystem::path kFixtures = std::filesystem::path(HV_TEST_DATA_DIR) / "scenes" / "adchecks";

// The file name serves twice, as the path of the scene and as the name of the test, so it must be
// unique and hold only letters, digits and underscores, as GoogleTest requires of parameter names.
struct FaultCase {
  const char* file;                   // under tests/data/scenes/adchecks, without ".json"
  std::vector<std::string> expected;  // substrings, one per problem line, in order
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside FaultCase.
// Failures then name the file instead of dumping the struct's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.file; }

// Adjacent literals join into one string, so a row expects a single problem line however many
// source lines it spans. A comma between two pieces would turn them into two expected problems.
const FaultCase kFaults[] = {
    {"BreakPanelUnderTheHud",
     {"BreakPanelUnderTheHud.json: HUD/AdBreak: InapLoop: inappanels[0] 'HUD/AdBreak/Panel' draws below "
      "'HUD/PausePanel' of its canvas 'HUD': the HUD covers the ad break"}},
    {"BreakPanelWithoutCross",
     {"BreakPanelWithoutCross.json: HUD/AdBreak: InapLoop: inappanels[0] 'HUD/AdBreak/Panel' has no shown, "
      "interactable button bound to InapLoop.Cross on 'HUD/AdBreak'"}},
    {"BreakPanelClosingAnotherLoop",
     {"BreakPanelClosingAnotherLoop.json: HUD/AdBreak: InapLoop: inappanels[0] 'HUD/AdBreak/Panel' has no shown, "
      "interactable button bound to InapLoop.Cross on 'HUD/AdBreak'"}},
    {"InapLoopWithoutPanels",
     {"InapLoopWithoutPanels.json: HUD/AdBreak: InapLoop: inappanels is empty: a break has no panel to show"}},
    {"NoticeOnTheSceneCanvas",
     {"NoticeOnTheSceneCanvas.json: Ads_Manager: Ads_Manager: NoAdLoaded 'Canvas/NoAdLoaded' is not on the "
      "manager's own object tree 'Ads_Manager': only that tree survives scene loads"}},
    {"BannerOverThePauseButton",
     {"BannerOverThePauseButton.json: HUD/PauseButton: Button: the banner (Ads_Manager._BannerPosition) at top "
      "right (320x50) covers it on a 1280x720 screen, shown by ShowBannerAds on 'HUD/Menu'"}},
    {"MediumRectangleOverItsScreensButton",
     {"MediumRectangleOverItsScreensButton.json: Canvas/ExitPanel/Yes: Button: the medium rectangle "
      "(Ads_Manager._MRecPosition) at centre (300x250) covers it on a 1280x720 screen, shown by ShowMediumRectangle "
      "on 'Canvas/ExitPanel'"}},
    {"BannerOverAButtonOnlyOnAWideScreen",
     {"Canvas/Menu/Map: Button: the banner (Ads_Manager._BannerPosition) at top centre (320x50) covers it on a "
      "1680x720 screen, shown by BannerAdz on 'Canvas/Menu'"}},
    {"CoinsDoubledByAButton",
     {"CoinsDoubledByAButton.json: Canvas/DoubleCoins: Button: onClick[0] calls "
      "RewardedVideoAdz.GetEnoughMoneyRewarded2x: coins are doubled only by a watched rewarded video"}},
};

class AdSceneFault : public testing::TestWithParam<FaultCase> {
 protected:
  // The game's component types are registered because the scene files name them, such as InapLoop
  // and Ads_Manager. GoogleTest makes a new fixture, and so a new engine, for each test.
  TestEngine t{RegisterGameTypes};
};

TEST_P(AdSceneFault, IsReportedOnItsOwnLine) {
  testing_support::SceneFixture scene(t.engine);
  ASSERT_TRUE(scene.StageFile(kFixtures / (std::string(GetParam().file) + ".json"))) << scene.error;
  // The scene stands alone: its own manager places the banners.
  const auto problems = scene.Problems({[](engine::Engine& e, const engine::StagedScene& s,
                                           engine::ValidationReport& r) { app::CheckAdScreens(e, s, {}, r); }});
  // The count is asserted before the loop because the loop indexes expected by problem number. It
  // also catches an extra problem that no expected string would mention.
  ASSERT_EQ(problems.size(), GetParam().expected.size()) << testing::PrintToString(problems);
  for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_THAT(problems[i], HasSubstr(GetParam().expected[i]));
}

INSTANTIATE_TEST_SUITE_P(AdSceneChecks, AdSceneFault, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.file); });

// --- Facts from the rest of the build ---------------------------------------------------------

class AdSceneChecksTest : public ::testing::Test {
 protected:
  // Stages the text under the name "Level.json", which is why the expected messages start with it.
  // A staging failure is noted with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function
  // that returns a value.
  std::vector<std::string> Check(const std::string& text, const app::AdBuildFacts& build) {
    testing_support::SceneFixture scene(t.engine, "Level.json");
    EXPECT_TRUE(scene.Stage(text)) << scene.error;
    return scene.Problems({[&](engine::Engine& e, const engine::StagedScene& s, engine::ValidationReport& r) {
      app::CheckAdScreens(e, s, build, r);
    }});
  }
  TestEngine t{RegisterGameTypes};
};

// A level with a pause button at the top right and no ad placement of its own.
constexpr const char* kLevel = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "PauseButton", "components": [{"type": "Button", "anchor": [1, 1], "pivot": [1, 1], "position": [-24, -24], "size": [72, 72]}]},
    {"name": "PausePanel", "active": false, "components": [{"type": "Image", "stretch": true}], "children": [
      {"name": "Resume", "components": [{"type": "Button", "anchor": [1, 1], "pivot": [1, 1], "size": [72, 72]}]}
    ]}
  ]}
]})";

// A placement as a manager in another scene would supply it, since kLevel has no manager. The text
// is quoted in the problem line, and the spot and size appear there as "top right (320x50)".
app::AdSpot TopRightBanner() {
  return {"the banner (Ads_Manager._BannerPosition)", true, services::BannerSpot::TopRight,
          services::BannerSize::Banner()};
}

// The button starts 24 below the top edge and is 72 high, while the banner is 50 high, so at one
// canvas unit per pixel they overlap from 24 to 50. Resume sits in the same corner, but its panel
// is inactive, so one problem is expected and not two.
TEST_F(AdSceneChecksTest, ABannerAskedForInAnotherSceneStaysUpOverTheLevelsStandingButtons) {
  // Only the standing button: the pause panel's button shows with a screen, not with the level.
  const auto problems = Check(kLevel, {{TopRightBanner()}, true});
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_THAT(problems[0], HasSubstr("Level.json: HUD/PauseButton: Button: the banner (Ads_Manager._BannerPosition) "
                                     "at top right (320x50) covers it on a 1280x720 screen, which stays up after the "
                                     "screen that asked for it"));
}

TEST_F(AdSceneChecksTest, ABuildThatNeverAsksForBannersLeavesTheLevelAlone) {
  // The same level and placement as above with only the flag turned off, so the empty result
  // depends on that flag and not on the geometry.
  EXPECT_TRUE(Check(kLevel, {{TopRightBanner()}, false}).empty());
}

TEST_F(AdSceneChecksTest, AManagerCopyLaterInTheSceneIsNotTheOneThatSurvives) {
  // The first manager keeps its notice on its own tree; the copy is destroyed at creation.
  const auto problems = Check(R"({"objects": [
    {"name": "Ads", "components": [{"type": "Ads_Manager", "NoAdLoaded": {"ref": "Ads/Notice/NoAdLoaded"}}],
     "children": [{"name": "Notice", "components": [{"type": "Canvas"}], "children": [{"name": "NoAdLoaded", "active": false}]}]},
    {"name": "Copy", "components": [{"type": "Ads_Manager", "NoAdLoaded": {"ref": "Elsewhere"}}]},
    {"name": "Elsewhere"}
  ]})",
                              {});
  // The copy's notice lies outside its own tree and on no canvas, so it would be reported if the
  // copy were checked. An empty list shows that it was passed over.
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

TEST_F(AdSceneChecksTest, TheSurvivingManagerNeedsANoticeOnACanvas) {
  // Ads comes first and has no notice, while Ads2 has one that is on no canvas. The single problem
  // names Ads, so the later manager's fault is not reported.
  const auto problems = Check(R"({"objects": [
    {"name": "Ads", "components": [{"type": "Ads_Manager"}]},
    {"name": "Ads2", "components": [{"type": "Ads_Manager", "NoAdLoaded": {"ref": "Ads2/Notice"}}], "children": [{"name": "Notice"}]}
  ]})",
                              {});
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_THAT(problems[0], HasSubstr("Level.json: Ads: Ads_Manager: NoAdLoaded is not set"));
  // Here the notice is set and lies on the manager's own tree, so the two earlier conditions hold
  // and what is left to report is the missing Canvas above it.
  const auto offCanvas = Check(R"({"objects": [
    {"name": "Ads", "components": [{"type": "Ads_Manager", "NoAdLoaded": {"ref": "Ads/Notice"}}], "children": [{"name": "Notice"}]}
  ]})",
                               {});
  ASSERT_EQ(offCanvas.size(), 1u) << testing::PrintToString(offCanvas);
  EXPECT_THAT(offCanvas[0], HasSubstr("Level.json: Ads: Ads_Manager: NoAdLoaded 'Ads/Notice' is not on a canvas"));
}

TEST_F(AdSceneChecksTest, ABreakPanelInANestedCanvasDrawnLowerIsCoveredByTheHud) {
  // Layer has sort order 1 inside a HUD of order 5, so the panel draws under Health even though it
  // comes later in the tree. Both of the panel's buttons are bound to its own loop, which keeps
  // the missing-button problem out of the result.
  const auto problems = Check(R"({"objects": [
    {"name": "HUD", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
      {"name": "Health", "components": [{"type": "Image"}]},
      {"name": "AdBreak", "components": [{"type": "InapLoop", "inappanels": [{"ref": "HUD/AdBreak/Layer/Panel"}]}], "children": [
        {"name": "Layer", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
          {"name": "Panel", "active": false, "components": [{"type": "Image", "stretch": true}], "children": [
            {"name": "Ad", "components": [{"type": "Button", "onClick": [{"target": {"ref": "HUD/AdBreak"}, "component": "InapLoop", "op": "InapCross"}]}]},
            {"name": "GoOn", "components": [{"type": "Button", "onClick": [{"target": {"ref": "HUD/AdBreak"}, "component": "InapLoop", "op": "Cross"}]}]}
          ]}
        ]}
      ]}
    ]},
    {"name": "Other", "components": [{"type": "Canvas", "sortOrder": 9}], "children": [{"name": "Cover", "components": [{"type": "Image"}]}]}
  ]})",
                              {});
  // The canvas drawn above is another one: only the panel's own canvas counts.
  ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
  EXPECT_THAT(problems[0],
              HasSubstr("inappanels[0] 'HUD/AdBreak/Layer/Panel' draws below 'HUD/Health' of its canvas 'HUD'"));
}

// --- The shipped scenes ---------------------------------------------------------------------

TEST(ShippedAdScenes, PassTheAdChecks) {
  TestEngine t{RegisterGameTypes};
  const std::filesystem::path scenes = std::filesystem::path(HV_DEFAULT_ASSETS_DIR) / "scenes";
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(engine::ReadBuildList(scenes / "build.json", names, error)) << error;
  // The fixtures are kept until the second loop because a banner asked for in one scene can stay
  // up over another. No scene can be judged before the whole build list has been read.
  std::vector<std::unique_ptr<testing_support::SceneFixture>> staged;
  app::AdBuildFacts build;
  for (const auto& name : names) {
    staged.push_back(std::make_unique<testing_support::SceneFixture>(t.engine));
    ASSERT_TRUE(staged.back()->StageFile(scenes / (name + ".json"))) << staged.back()->error;
    // Takes the placements of the first scene that has some and ignores later ones, in line with
    // the rule that the first manager survives and later copies are destroyed.
    if (build.spots.empty()) build.spots = app::ManagerAdSpots(staged.back()->staged);
    // Once one scene asks for banners the flag stays true for the whole build.
    build.bannersShown = build.bannersShown || app::CarriesBannerPlacement(staged.back()->staged);
  }
  EXPECT_EQ(build.spots.size(), 3u) << "the start-up scene's manager places two banners and the medium rectangle";
  EXPECT_TRUE(build.bannersShown);
  for (const auto& scene : staged) {
    const auto problems = scene->Problems({[&](engine::Engine& e, const engine::StagedScene& s,
                                               engine::ValidationReport& r) { app::CheckAdScreens(e, s, build, r); }});
    // An expectation and not an assertion, so a faulty scene does not hide the problems of those
    // after it.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  }
}

}  // namespace
