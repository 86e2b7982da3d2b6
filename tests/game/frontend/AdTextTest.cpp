// The ad-notice label: decided each time it is enabled, by the remote switch IsAdText; shown
// before the first fetch (the switch starts on), hidden without a remote configuration or after
// a fetch that lacks the key; a fetch that completes later does not change it.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/AdsScene.h"
#include "game/frontend/AdText.h"

namespace {

using ads_test::AdsEngine;

constexpr const char* kLabel = R"({"objects": [{"name": "Notice", "components": [{"type": "AdText"}]}]})";

engine::SceneObject* Notice(AdsEngine& a) {
  for (engine::SceneObject* root : a.engine.RootObjects())
    if (root->Name() == "Notice") return root;
  ADD_FAILURE() << "no Notice";
  return nullptr;
}

bool Shown(AdsEngine& a) {
  const engine::SceneObject* notice = Notice(a);
  return notice && notice->ActiveSelf();
}

// When the label is enabled, by how far the start-up has come.
enum class Stage { NoRemoteConfiguration, BeforeTheFirstFetch, AfterAFetchWithoutTheKey, AfterAFetchWithTheSwitchOn };

struct StageCase {
  const char* name;
  Stage stage;
  bool shown;
};

class AdTextWhenEnabled : public ::testing::TestWithParam<StageCase> {};

TEST_P(AdTextWhenEnabled, FollowsTheRemoteSwitch) {
  AdsEngine a;
  const Stage stage = GetParam().stage;
  if (stage != Stage::NoRemoteConfiguration) a.BootAndRequestFetch();
  if (stage == Stage::AfterAFetchWithTheSwitchOn) a.s.remoteConfig().SetValue("IsAdText", true);
  if (stage == Stage::AfterAFetchWithoutTheKey || stage == Stage::AfterAFetchWithTheSwitchOn) a.CompleteFetch();
  a.Attach(kLabel);
  EXPECT_EQ(Shown(a), GetParam().shown);
}

const StageCase kStages[] = {
    {"NoRemoteConfiguration", Stage::NoRemoteConfiguration, false},
    {"BeforeTheFirstFetch", Stage::BeforeTheFirstFetch, true},
    {"AfterAFetchWithoutTheKey", Stage::AfterAFetchWithoutTheKey, false},
    {"AfterAFetchWithTheSwitchOn", Stage::AfterAFetchWithTheSwitchOn, true},
};

INSTANTIATE_TEST_SUITE_P(AdText, AdTextWhenEnabled, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdText, TheLabelIsDecidedOnlyWhenItIsEnabled) {
  AdsEngine a;
  a.BootAndRequestFetch();
  a.Attach(kLabel);
  ASSERT_TRUE(Shown(a));
  a.CompleteFetch();  // IsAdText is now off
  EXPECT_TRUE(Shown(a));
  // Shown again by something else, it decides again and hides itself.
  Notice(a)->SetActive(false);
  Notice(a)->SetActive(true);
  EXPECT_FALSE(Shown(a));
}

}  // namespace
