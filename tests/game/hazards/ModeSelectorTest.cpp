// Tests for the monster chooser: the stored "Mode" shows its child and hides the others
// before any of them starts; a missing mode means 0, one without a child falls back to 0 with
// a warning; and the scene check asks for one child per mode of the menu.
#include "game/hazards/ModeSelector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/hazards/ModeTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

/// Counts its Start calls: a hidden monster must never start.
class StartProbe final : public engine::Component {
 public:
  void Start() override { ++starts; }
  int starts = 0;
};

struct ModeCase {
  const char* name;
  std::optional<int> stored;  // nothing: no "Mode" in Prefs
  int shown;
  bool warns;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeSelectorChoice : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeSelectorChoice, ShowsTheChosenChildOnly) {
  TestEngine t;
  if (GetParam().stored) t.engine.prefs().SetInt(ModeSelector::kModeKey, *GetParam().stored);
  auto& root = t.engine.CreateObject("Monster");
  StartProbe* probes[3];
  for (int i = 0; i < 3; ++i) {
    auto& child = t.engine.CreateObject("Mode" + std::to_string(i), &root);
    probes[i] = child.AddComponent<StartProbe>();
  }
  root.AddComponent<ModeSelector>();
  t.Steps(2);

  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const bool chosen = i == GetParam().shown;
    EXPECT_EQ(root.Child(static_cast<std::size_t>(i))->ActiveSelf(), chosen);
    EXPECT_EQ(probes[i]->starts, chosen ? 1 : 0);
  }
  EXPECT_EQ(t.log->ContainsSubstring("ModeSelector on 'Monster': Mode"), GetParam().warns);
}

INSTANTIATE_TEST_SUITE_P(ModeSelector, ModeSelectorChoice,
                         testing::Values(ModeCase{"NoStoredMode", std::nullopt, 0, false},
                                         ModeCase{"Mode0", 0, 0, false}, ModeCase{"Mode1", 1, 1, false},
                                         ModeCase{"Mode2", 2, 2, false}, ModeCase{"PastTheLastChild", 3, 0, true},
                                         ModeCase{"Negative", -1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModeSelector, WithoutChildrenOnlyWarns) {
  TestEngine t;
  t.engine.CreateObject("Monster").AddComponent<ModeSelector>();
  t.Steps(1);
  EXPECT_TRUE(t.log->Contains("ModeSelector on 'Monster': no children to choose from"));
}

TEST(ModeSelector, TheSceneCheckWantsOneChildPerMenuMode) {
  TestEngine t{RegisterModeTypes};
  auto check = [&](const char* children) {
    const std::string text = std::string(R"({"objects": [{"name": "Monster", "components": [{"type": "ModeSelector"}],
                                                         "children": [)") +
                             children + "]}]}";
    return testing_support::CheckScene(t.engine, text, "Modes.json");
  };
  EXPECT_TRUE(check(R"({"name": "A"}, {"name": "B"}, {"name": "C"})").empty());
  const auto problems = check(R"({"name": "A"}, {"name": "B"})");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "Modes.json: Monster: ModeSelector: needs one child per game mode (3), found 2");
}

}  // namespace
