// The front-end types as scene files and bindings see them: every field and operation by its
// exact name, the editor ranges of the fill times, and the code defaults a scene relies on
// when it leaves a field out.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "FrontendScene.h"
#include "game/frontend/FirebaseInitializeCustom.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PlayerWallet.h"
#include "game/frontend/QuenbrookSplash.h"
#include "game/frontend/Splash.h"
#include "platform/engine/TypeRegistry.h"

using frontend_test::FrontendEngine;

namespace {

// GoogleTest accepts only letters, digits and underscores in parameterized test names, and the dot
// in Quenbrook.Splash would break that. For example, Quenbrook.Splash_loadingSlider becomes
// Quenbrook_Splash_loadingSlider. Results must stay distinct within a suite, because duplicate
// names are rejected.
std::string Safe(std::string text) {
  // The cast matters because std::isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

// --- Fields ---

struct FieldCase {
  const char* type;
  const char* field;
  // An empty range is a claim too: the test then requires that the field has no range registered.
  std::optional<std::pair<double, double>> range;
};

class FrontendField : public ::testing::TestWithParam<FieldCase> {};

// Both lookups give null for an unknown name, so the ASSERT lines must come before the pointers
// are used. The last line compares optionals, so it fails on a missing range and on an unexpected
// one as well as on wrong bounds.
TEST_P(FrontendField, IsRegisteredByItsNameWithItsRange) {
  FrontendEngine f;
  const engine::TypeInfo* info = f.engine.registry().Find(GetParam().type);
  ASSERT_NE(info, nullptr) << GetParam().type;
  const engine::FieldInfo* field = info->FindField(GetParam().field);
  ASSERT_NE(field, nullptr) << GetParam().type << "." << GetParam().field;
  EXPECT_EQ(field->range, GetParam().range);
}

using Range = std::pair<double, double>;

// Splash and Quenbrook.Splash are separate types, told apart only by the full registered name. The
// two timeToLoad fields differ in their upper bound, 10 for Splash and 6 for MenuManager. The
// suite checks just the rows given, so a newly registered field goes unnoticed until it gets a
// row.
INSTANTIATE_TEST_SUITE_P(
    Fields, FrontendField,
    ::testing::Values(
        FieldCase{"FirebaseInitializeCustom", "loadAfter", std::nullopt}, FieldCase{"Splash", "FillBar", std::nullopt},
        FieldCase{"Splash", "percentageText", std::nullopt}, FieldCase{"Splash", "scene", std::nullopt},
        FieldCase{"Splash", "timeToLoad", Range{1, 10}}, FieldCase{"Quenbrook.Splash", "loadingSlider", std::nullopt},
        FieldCase{"Quenbrook.Splash", "loadingBarText", std::nullopt},
        FieldCase{"Quenbrook.Splash", "loadingWaitTime", std::nullopt},
        FieldCase{"Quenbrook.Splash", "noInternetPanel", std::nullopt},
        FieldCase{"AdsConsentFirstController", "consentpanel", std::nullopt},
        FieldCase{"AdsConsentFirstController", "Loading", std::nullopt},
        FieldCase{"AdsConsentFirstController", "LoadBar", std::nullopt},
        FieldCase{"AdsConsentFirstController", "PrivacyLink", std::nullopt},
        FieldCase{"MenuManager", "MainMenuPanel", std::nullopt}, FieldCase{"MenuManager", "Settingpanel", std::nullopt},
        FieldCase{"MenuManager", "ExitPanel", std::nullopt}, FieldCase{"MenuManager", "ModePanel", std::nullopt},
        FieldCase{"MenuManager", "Loading", std::nullopt}, FieldCase{"MenuManager", "LoadingAds", std::nullopt},
        FieldCase{"MenuManager", "coins", std::nullopt}, FieldCase{"MenuManager", "coinsAdder", std::nullopt},
        FieldCase{"MenuManager", "SoundSlider", std::nullopt}, FieldCase{"MenuManager", "MusicSlider", std::nullopt},
        FieldCase{"MenuManager", "ClickSource", std::nullopt}, FieldCase{"MenuManager", "MusicSource", std::nullopt},
        FieldCase{"MenuManager", "FillBar", std::nullopt}, FieldCase{"MenuManager", "percentageText", std::nullopt},
        FieldCase{"MenuManager", "timeToLoad", Range{1, 6}}, FieldCase{"PlayerWallet", "coins", std::nullopt},
        FieldCase{"PlayerWallet", "coinsText", std::nullopt}, FieldCase{"RandomTimeDisplay", "timeText", std::nullopt}),
    [](const auto& info) { return Safe(std::string(info.param.type) + "_" + info.param.field); });

// --- Operations reachable by name (buttons, sliders, delayed calls, messages) ---

struct OpCase {
  const char* type;
  const char* op;
  // The kind of argument the operation is registered to take; None means that it takes no
  // argument.
  engine::ArgKind arg;
};

class FrontendOp : public ::testing::TestWithParam<OpCase> {};

// The name and the argument kind are checked but the operation is never run, so its effect has to
// be tested elsewhere.
TEST_P(FrontendOp, IsRegisteredByItsNameWithItsArgument) {
  FrontendEngine f;
  const engine::TypeInfo* info = f.engine.registry().Find(GetParam().type);
  ASSERT_NE(info, nullptr) << GetParam().type;
  const engine::OpInfo* op = info->FindOp(GetParam().op);
  ASSERT_NE(op, nullptr) << GetParam().type << "." << GetParam().op;
  EXPECT_EQ(op->arg, GetParam().arg);
}

using engine::ArgKind;

// Names have to match to the letter, including case: the type OpenWifiSettings has an operation
// spelled OpenWiFiSettings. A renamed method whose registered name changes with it would fail here
// before scene buttons lose their target.
INSTANTIATE_TEST_SUITE_P(Operations, FrontendOp,
                         ::testing::Values(OpCase{"FirebaseInitializeCustom", "InitializeFirebase", ArgKind::None},
                                           OpCase{"Quenbrook.Splash", "OnClick_TryAgain", ArgKind::None},
                                           OpCase{"AdsConsentFirstController", "Okbutton", ArgKind::None},
                                           OpCase{"AdsConsentFirstController", "PrivacyOpen", ArgKind::None},
                                           OpCase{"MenuManager", "PanelOns", ArgKind::String},
                                           OpCase{"MenuManager", "ClickVol", ArgKind::None},
                                           OpCase{"MenuManager", "MusicVol", ArgKind::None},
                                           OpCase{"MenuManager", "AdsCalling", ArgKind::None},
                                           OpCase{"MenuManager", "GetEnoughMoneyRewarded2x", ArgKind::Int},
                                           OpCase{"PlayerWallet", "Add", ArgKind::Int},
                                           OpCase{"PlayerWallet", "Spend", ArgKind::Int},
                                           OpCase{"PlayerWallet", "UpdateUI", ArgKind::None},
                                           OpCase{"OpenWifiSettings", "OpenWiFiSettings", ArgKind::None}),
                         [](const auto& info) { return Safe(std::string(info.param.type) + "_" + info.param.op); });

// --- Code defaults ---

// A component as the registry makes it for a scene, before any field is read.
std::unique_ptr<engine::Component> Created(FrontendEngine& f, const char* type) {
  // The caller owns the result. The component is not attached to any scene object, so it shows the
  // values from the code and nothing set by a scene. An unknown type gives null instead of failing
  // here.
  const engine::TypeInfo* info = f.engine.registry().Find(type);
  return info ? info->create() : nullptr;
}

// The raw pointers only borrow from the unique_ptrs above them, which must therefore live to the
// end of the test. The casts also prove that each name creates the right class, above all for the
// two Splash types.
TEST(FrontendDefaults, FieldsLeftOutOfTheSceneTakeTheirCodeDefaults) {
  FrontendEngine f;
  const auto bootC = Created(f, "FirebaseInitializeCustom");
  const auto splashC = Created(f, "Splash");
  const auto checkC = Created(f, "Quenbrook.Splash");
  const auto menuC = Created(f, "MenuManager");
  const auto walletC = Created(f, "PlayerWallet");
  auto* boot = dynamic_cast<FirebaseInitializeCustom*>(bootC.get());
  auto* splash = dynamic_cast<Splash*>(splashC.get());
  auto* check = dynamic_cast<Quenbrook::Splash*>(checkC.get());
  auto* menu = dynamic_cast<MenuManager*>(menuC.get());
  auto* wallet = dynamic_cast<PlayerWallet*>(walletC.get());
  // A type that is unknown or creates another class leaves a null pointer after its cast, so the
  // test has to stop here before reading fields.
  ASSERT_TRUE(boot && splash && check && menu && wallet);
  EXPECT_EQ(boot->loadAfter, 0.f);
  EXPECT_EQ(splash->timeToLoad, 2.f);
  // The connectivity tests rely on this value: their Open leaves the wait time out, and their
  // frame counts are worked out from 14 s.
  EXPECT_EQ(check->loadingWaitTime, 14.f);
  EXPECT_EQ(check->ElapsedTime(), 0.f);
  EXPECT_FALSE(check->SceneCalled());
  EXPECT_FALSE(check->InternetAvailable());
  // The default lies inside the registered range of 1 to 6, as the 2 s of Splash lies inside 1 to
  // 10.
  EXPECT_EQ(menu->timeToLoad, 4.f);
  EXPECT_EQ(wallet->coins, 1000);
}

// --- The menu's fill-time range in a scene file ---

struct MenuRangeCase {
  const char* name;
  // Kept as text because it is pasted into the JSON as it stands, so it has to be a valid JSON
  // number.
  const char* timeToLoad;
  bool accepted;
};

class MenuTimeToLoad : public ::testing::TestWithParam<MenuRangeCase> {};

// A value outside the range makes the whole scene fail to stage; it is not pulled back to the
// nearest bound. This is stricter than the zero loadingWaitTime in the connectivity tests, which
// stages and is only reported as a problem.
TEST_P(MenuTimeToLoad, IsHeldToOneToSixSeconds) {
  FrontendEngine f;
  const std::string text = std::string(R"({"objects": [{"name": "Menu", "components": [
      {"type": "MenuManager", "timeToLoad": )") +
                           GetParam().timeToLoad + "}]}]}";
  engine::StagedScene staged;
  std::string error;
  EXPECT_EQ(engine::StageSceneText(f.engine, text, "MainMenu.json", staged, error), GetParam().accepted) << error;
  // The message must name both the field and its bounds, so that whoever edits the scene can see
  // which value to change and to what.
  if (!GetParam().accepted) {
    EXPECT_NE(error.find("timeToLoad"), std::string::npos) << error;
    EXPECT_NE(error.find("1..6"), std::string::npos) << error;
  }
}

// Both bounds are inclusive: 1 and 6 are accepted, while 0.5 and 7 are refused.
INSTANTIATE_TEST_SUITE_P(Values, MenuTimeToLoad,
                         ::testing::Values(MenuRangeCase{"BelowOne", "0.5", false}, MenuRangeCase{"One", "1", true},
                                           MenuRangeCase{"Six", "6", true}, MenuRangeCase{"AboveSix", "7", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
