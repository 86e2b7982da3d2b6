// The main menu: every command of PanelOns (and texts that are not commands), the mode
// commands' loading bar, volumes on the first and later runs and across a restart, the
// ad-loading overlay, and coin doubling with its 32-bit limit.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FrontendScene.h"
#include "game/frontend/MenuManager.h"
#include "game/frontend/PlayerWallet.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UI.h"

using frontend_test::FrontendEngine;
using frontend_test::TempDir;

namespace {

// The Menu object sits outside Canvas, so hiding a panel cannot disable the component that
// switches the panels. Only Main starts active; Settings, Exit, Mode and the four overlays start
// off. The Play button and both sliders reach MenuManager through bindings that name the operation
// as text, so renaming PanelOns, ClickVol or MusicVol in the component has to be matched here.
constexpr const char* kMenuScene = R"({"objects": [
    {"name": "Menu", "components": [
      {"type": "MenuManager",
       "MainMenuPanel": {"ref": "Canvas/Main"}, "Settingpanel": {"ref": "Canvas/Settings"},
       "ExitPanel": {"ref": "Canvas/Exit"}, "ModePanel": {"ref": "Canvas/Mode"},
       "Loading": {"ref": "Canvas/Loading"}, "LoadingAds": {"ref": "Canvas/LoadingAds"},
       "coins": {"ref": "Canvas/Coins"}, "coinsAdder": {"ref": "Canvas/CoinsAdder"},
       "SoundSlider": {"ref": "Canvas/Settings/Sound"}, "MusicSlider": {"ref": "Canvas/Settings/Music"},
       "ClickSource": {"ref": "Menu/Click"}, "MusicSource": {"ref": "Menu/Music"},
       "FillBar": {"ref": "Canvas/Loading/Bar"}, "percentageText": {"ref": "Canvas/Loading/Percent"}}],
     "children": [
       {"name": "Click", "components": [{"type": "AudioSource"}]},
       {"name": "Music", "components": [{"type": "AudioSource"}]}]},
    {"name": "Wallet", "components": [{"type": "PlayerWallet", "coinsText": {"ref": "Canvas/CoinLabel"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Main", "children": [
        {"name": "Play", "components": [{"type": "Button", "onClick": [
          {"target": {"ref": "Menu"}, "component": "MenuManager", "op": "PanelOns", "string": "play"}]}]}]},
      {"name": "Settings", "active": false, "children": [
        {"name": "Sound", "components": [{"type": "Slider", "onValueChanged": [
          {"target": {"ref": "Menu"}, "component": "MenuManager", "op": "ClickVol"}]}]},
        {"name": "Music", "components": [{"type": "Slider", "onValueChanged": [
          {"target": {"ref": "Menu"}, "component": "MenuManager", "op": "MusicVol"}]}]}]},
      {"name": "Exit", "active": false},
      {"name": "Mode", "active": false},
      {"name": "Loading", "active": false, "children": [
        {"name": "Bar", "components": [{"type": "Image", "filled": true}]},
        {"name": "Percent", "components": [{"type": "Text"}]}]},
      {"name": "LoadingAds", "active": false},
      {"name": "Coins", "active": false},
      {"name": "CoinsAdder", "active": false},
      {"name": "CoinLabel", "components": [{"type": "Text"}]}]}]})";

// The order must stay main, settings, exit, mode: the panel test pairs these paths by index with
// the four columns of PanelCase.
constexpr const char* kPanels[] = {"Canvas/Main", "Canvas/Settings", "Canvas/Exit", "Canvas/Mode"};
// These start inactive and SetPanels leaves them alone, so one that is visible after a panel
// command was shown by that command.
constexpr const char* kOverlays[] = {"Canvas/Loading", "Canvas/LoadingAds", "Canvas/Coins", "Canvas/CoinsAdder"};

class Menu : public ::testing::Test {
 protected:
  // Called by each test rather than from SetUp, so a test can first store preferences or build
  // settings for the menu to find as its scene loads. The pointer belongs to the scene opened
  // here; after another f.Open it must not be used.
  void Open() {
    f.Scene("MainMenu", kMenuScene);
    f.Open("MainMenu");
    menu = f.Get<MenuManager>("Menu");
  }
  void SetPanels(bool on) {
    for (const char* p : kPanels) f.Find(p)->SetActive(on);
  }
  float SoundVolume() { return f.Get<engine::AudioSource>("Menu/Click")->volume; }
  float MusicVolume() { return f.Get<engine::AudioSource>("Menu/Music")->volume; }
  engine::Slider* SoundSlider() { return f.Get<engine::Slider>("Canvas/Settings/Sound"); }
  engine::Slider* MusicSlider() { return f.Get<engine::Slider>("Canvas/Settings/Music"); }
  PlayerWallet* Wallet() { return f.Get<PlayerWallet>("Wallet"); }

  // Members are built in declaration order and destroyed in reverse. The directory has to stand
  // before the engine, which takes its path on construction and must be gone before the directory
  // is.
  TempDir dir;  // a real store, so saves reach the disk
  FrontendEngine f{dir.path};
  MenuManager* menu = nullptr;
};

// --- Panels ---

enum class P { Off, On, Keep };

// Keep means the command must leave that panel as it was, which differs from Off only when the
// panel was on beforehand.
struct PanelCase {
  const char* command;
  P main, setting, exit, mode;
};

// GoogleTest accepts only letters, digits and underscores in a parameterized test's name, and no
// empty one. So " play" becomes "_play", "mainmenu " becomes "mainmenu_" and the empty command
// becomes "Empty". The cast matters because isalnum is undefined for negative char values.
std::string CaseName(const std::string& command) {
  std::string out;
  for (char c : command) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out.empty() ? "Empty" : out;
}

class PanelCommand : public Menu, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(PanelCommand, SwitchesTheNamedPanelsAndKeepsTheOthers) {
  Open();
  const PanelCase& c = GetParam();
  const P expected[] = {c.main, c.setting, c.exit, c.mode};
  // Both starting states are needed. From all off, Keep and Off look the same; from all on, Keep
  // and On do. Only the pair of runs tells the three apart.
  for (bool start : {false, true}) {
    SetPanels(start);
    menu->PanelOns(c.command);
    for (int i = 0; i < 4; ++i) {
      // For "play" the wanted states are off, off, off, on when starting from off, and off, on,
      // on, on when starting from on.
      const bool want = expected[i] == P::Keep ? start : expected[i] == P::On;
      EXPECT_EQ(f.Shown(kPanels[i]), want) << kPanels[i] << " starting " << (start ? "on" : "off");
    }
    for (const char* o : kOverlays) EXPECT_FALSE(f.Shown(o)) << o;
  }
  // From here on the test looks for side effects: a panel command, or a text that is no command,
  // must not write the mode, ask to quit, open a page or log.
  EXPECT_FALSE(f.engine.prefs().HasKey("Mode"));
  EXPECT_FALSE(f.engine.device().QuitRequested());
  EXPECT_TRUE(f.opened->empty());
  EXPECT_TRUE(f.log->Entries().empty());
  // Five seconds outlast the four-second loading bar, so a load started by mistake would have left
  // the menu by now.
  f.Seconds(5.f);
  EXPECT_EQ(f.Active(), "MainMenu");
}

// Columns are main, setting, exit, mode. NoExit and mainmenu differ only in the last one: the
// first leaves the mode panel alone, the second closes it too. The lower-case "yesexit" is listed
// as no command because the one that quits is spelled "YesExit".
INSTANTIATE_TEST_SUITE_P(Commands, PanelCommand,
                         ::testing::Values(PanelCase{"play", P::Off, P::Keep, P::Keep, P::On},
                                           PanelCase{"setting", P::Off, P::On, P::Off, P::Keep},
                                           PanelCase{"exitpanel", P::Off, P::Off, P::On, P::Keep},
                                           PanelCase{"NoExit", P::On, P::Off, P::Off, P::Keep},
                                           PanelCase{"mainmenu", P::On, P::Off, P::Off, P::Off},
                                           // Matched exactly: none of these is a command.
                                           PanelCase{"Play", P::Keep, P::Keep, P::Keep, P::Keep},
                                           PanelCase{"SETTING", P::Keep, P::Keep, P::Keep, P::Keep},
                                           PanelCase{" play", P::Keep, P::Keep, P::Keep, P::Keep},
                                           PanelCase{"mainmenu ", P::Keep, P::Keep, P::Keep, P::Keep},
                                           PanelCase{"yesexit", P::Keep, P::Keep, P::Keep, P::Keep},
                                           PanelCase{"mode", P::Keep, P::Keep, P::Keep, P::Keep},
                                           PanelCase{"", P::Keep, P::Keep, P::Keep, P::Keep}),
                         [](const auto& info) { return CaseName(info.param.command); });

TEST_F(Menu, ButtonsReachTheCommandTableThroughTheirBinding) {
  Open();
  // The click passes the string "play" from the scene's binding, so this covers the lookup of
  // target, component and operation that the direct PanelOns calls skip.
  f.Get<engine::Button>("Canvas/Main/Play")->Click();
  EXPECT_FALSE(f.Shown("Canvas/Main"));
  EXPECT_TRUE(f.Shown("Canvas/Mode"));
}

TEST_F(Menu, YesExitQuits) {
  Open();
  menu->PanelOns("YesExit");
  // Quitting is recorded as a request on the device, which lets the test go on and read it.
  EXPECT_TRUE(f.engine.device().QuitRequested());
}

TEST_F(Menu, EnableShowsTheMainPanelAndLeavesTheOthers) {
  Open();
  // Opening has already enabled the menu once, so the panels are cleared first; otherwise Main
  // would be showing before the enable under test. Settings is then turned on to prove that
  // enabling does not close what is open, and Mode stays off to prove that it opens nothing else.
  SetPanels(false);
  f.Find("Canvas/Settings")->SetActive(true);
  f.Find("Menu")->SetActive(false);
  f.Find("Menu")->SetActive(true);
  EXPECT_TRUE(f.Shown("Canvas/Main"));
  EXPECT_TRUE(f.Shown("Canvas/Settings"));
  EXPECT_FALSE(f.Shown("Canvas/Mode"));
}

// --- Modes ---

struct ModeCase {
  const char* command;
  // An empty optional leaves the key unwritten, which is not the same as a stored 0, since 0 is
  // itself a mode.
  std::optional<int> stored;    // "Mode" before the command
  std::optional<int> expected;  // "Mode" after it
};

class ModeCommand : public Menu, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeCommand, WritesTheModeAndLoadsTheGameThroughTheLoadingBar) {
  // Stored before the scene opens, so the menu starts up with an earlier choice already in place.
  if (GetParam().stored) f.engine.prefs().SetInt("Mode", *GetParam().stored);
  Open();
  menu->PanelOns(GetParam().command);
  EXPECT_EQ(f.engine.prefs().HasKey("Mode"), GetParam().expected.has_value());
  if (GetParam().expected) {
    // The fallback of -1 is none of the expected modes, so a missing key could not pass for mode
    // 0.
    EXPECT_EQ(f.engine.prefs().GetInt("Mode", -1), *GetParam().expected);
  }
  // Checked before any frame has run: the command itself must show the bar and reset its text, not
  // the first update after it.
  EXPECT_TRUE(f.Shown("Canvas/Loading"));
  EXPECT_EQ(f.Get<engine::Text>("Canvas/Loading/Percent")->text, "0 %");

  // 4 s at 60 frames per second: 1/240 per frame, the load shows in about the 242nd frame.
  const int frames = f.FramesUntil([&] { return f.Active() != "MainMenu"; }, 400);
  // If the load never comes, FramesUntil gives up after 400 frames and this fails with MainMenu
  // still active.
  EXPECT_EQ(f.Active(), "Gameplay");
  // Four seconds at 60 frames are 240 steps. The tolerance accepts 239 to 243, enough for rounding
  // in the summed fractions, while a bar of three seconds, about 180 frames, would fail.
  EXPECT_NEAR(frames, 241, 2);
}

// The three named modes write 0, 1 and 2, and modebrainzot has to overwrite a stored 2. ModeSelect
// loads the game without touching the key, so it runs once with nothing stored and once with 2,
// which must survive.
INSTANTIATE_TEST_SUITE_P(Commands, ModeCommand,
                         ::testing::Values(ModeCase{"modefish", std::nullopt, 0}, ModeCase{"modebrainzot", 2, 1},
                                           ModeCase{"modecar", std::nullopt, 2},
                                           ModeCase{"ModeSelect", std::nullopt, std::nullopt},
                                           ModeCase{"ModeSelect", 2, 2}),
                         [](const auto& info) {
                           // The suffix is needed because ModeSelect appears twice and GoogleTest
                           // requires unique names: they become ModeSelect_NothingStored and
                           // ModeSelect_Stored2.
                           return CaseName(info.param.command) + (info.param.stored
                                                                      ? "_Stored" + std::to_string(*info.param.stored)
                                                                      : "_NothingStored");
                         });

TEST_F(Menu, LoadingBarStandsStillAtTimeScaleZero) {
  Open();
  menu->PanelOns("modecar");
  f.engine.time().SetTimeScale(0.f);
  // Ten seconds are more than twice what the bar needs at normal speed. Staying in the menu shows
  // that it advances by scaled time, so a time scale left at zero would hold the load for good.
  f.Seconds(10.f);
  EXPECT_EQ(f.Active(), "MainMenu");
}

// --- Web pages ---

struct WebCase {
  const char* command;
  const char* opened;
};

class WebCommand : public Menu, public ::testing::WithParamInterface<WebCase> {};

TEST_P(WebCommand, OpensItsBuildSettingsAddress) {
  // All three settings get different values, so a command that read a neighbour's setting would
  // open the wrong page and fail.
  f.engine.settings().SetString("web.developerStorePage", "https://store.example/dev");
  f.engine.settings().SetString("web.gameStorePage", "https://store.example/game");
  f.engine.settings().SetString("web.privacyPolicy", "https://site.example/privacy");
  Open();
  menu->PanelOns(GetParam().command);
  // Comparing the whole list also rejects a second page opened by the same command.
  EXPECT_EQ(*f.opened, std::vector<std::string>{GetParam().opened});
}

TEST_P(WebCommand, MissingAddressIsNotOpenedAndNamesTheSetting) {
  Open();
  menu->PanelOns(GetParam().command);
  EXPECT_TRUE(f.opened->empty());
  // An ASSERT, because the lines below index the first entry and must not run on an empty log.
  ASSERT_EQ(f.log->Entries().size(), 1u);
  EXPECT_EQ(f.log->Entries()[0].level, engine::LogLevel::Warning);
  // Only the shared prefix of the setting names is matched, so the same check serves all three
  // commands.
  EXPECT_NE(f.log->Entries()[0].message.find("build setting web."), std::string::npos) << f.log->Entries()[0].message;
}

INSTANTIATE_TEST_SUITE_P(Commands, WebCommand,
                         ::testing::Values(WebCase{"moregames", "https://store.example/dev"},
                                           WebCase{"rate", "https://store.example/game"},
                                           WebCase{"pp", "https://site.example/privacy"}),
                         [](const auto& info) { return CaseName(info.param.command); });

// --- Volumes ---

TEST_F(Menu, FirstRunWritesDefaultVolumesOnceAndMarksTheFirstRunDone) {
  Open();
  // Each default has to arrive in two places, the slider the player sees and the source that
  // plays, so both are read.
  EXPECT_FLOAT_EQ(SoundSlider()->value(), 1.f);
  EXPECT_FLOAT_EQ(MusicSlider()->value(), 0.5f);
  EXPECT_FLOAT_EQ(SoundVolume(), 1.f);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
  // This mark tells later visits that the defaults were already written; without it they would
  // replace the player's own volumes.
  EXPECT_EQ(f.engine.prefs().GetInt("FirstTime"), 1);
}

TEST_F(Menu, SliderChangesAreStoredAndApplied) {
  Open();
  // SetValue fires the scene's onValueChanged bindings, so storing and applying run as they do for
  // a drag. The two values differ, which exposes sliders wired to each other's key or source.
  SoundSlider()->SetValue(0.25f);
  MusicSlider()->SetValue(0.75f);
  EXPECT_FLOAT_EQ(f.engine.prefs().GetFloat("Sound"), 0.25f);
  EXPECT_FLOAT_EQ(f.engine.prefs().GetFloat("Music"), 0.75f);
  EXPECT_FLOAT_EQ(SoundVolume(), 0.25f);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.75f);
}

TEST_F(Menu, LaterVisitsKeepThePlayersVolumes) {
  Open();
  // 0.2 is far from the default of 1, so a menu that wrote its defaults again on enable or on a
  // fresh load would show up at once.
  SoundSlider()->SetValue(0.2f);
  f.Find("Menu")->SetActive(false);
  f.Find("Menu")->SetActive(true);
  EXPECT_FLOAT_EQ(SoundSlider()->value(), 0.2f);
  EXPECT_FLOAT_EQ(SoundVolume(), 0.2f);
  // A fresh load of the menu scene in the same run.
  f.Open("MainMenu");
  // Looked up again by path, because the reload replaced the slider used above.
  EXPECT_FLOAT_EQ(f.Get<engine::Slider>("Canvas/Settings/Sound")->value(), 0.2f);
}

// Written without the Menu fixture because it needs two engines, one after the other, on the same
// directory.
TEST(MenuVolumes, SurviveARestart) {
  TempDir dir;
  {
    // The inner scope ends the first engine before the second one opens the store, so the values
    // can only come from disk.
    FrontendEngine f(dir.path);
    f.Scene("MainMenu", kMenuScene);
    f.Open("MainMenu");
    f.Get<engine::Slider>("Canvas/Settings/Sound")->SetValue(0.3f);
    f.Get<engine::Slider>("Canvas/Settings/Music")->SetValue(0.1f);
    // The volumes are not flushed by the menu; the clean quit's save keeps them.
    ASSERT_TRUE(f.engine.prefs().Save());
  }
  FrontendEngine f(dir.path);
  f.Scene("MainMenu", kMenuScene);
  f.Open("MainMenu");
  EXPECT_FLOAT_EQ(f.Get<engine::Slider>("Canvas/Settings/Sound")->value(), 0.3f);
  EXPECT_FLOAT_EQ(f.Get<engine::Slider>("Canvas/Settings/Music")->value(), 0.1f);
  // The stored volume must reach the source as well as the slider; half volume here would mean the
  // first-run default came back.
  EXPECT_FLOAT_EQ(f.Get<engine::AudioSource>("Menu/Music")->volume, 0.1f);
}

// --- Instance and overlay ---

TEST_F(Menu, InstanceIsTheEnabledMenuAndGoesAbsentWithItsScene) {
  // The instance is static and outlives a single test, so this also catches one left behind by a
  // test that ran earlier in the process.
  EXPECT_FALSE(MenuManager::instance);
  Open();
  EXPECT_EQ(MenuManager::instance.Get(), menu);
  f.Open("Gameplay");
  // Once its scene is replaced the reference tests false instead of pointing at a destroyed menu,
  // so callers can check it before use. The fixture's own menu pointer gives no such sign.
  EXPECT_FALSE(MenuManager::instance);
}

TEST_F(Menu, AdsCallingShowsTheAdLoadingOverlay) {
  Open();
  menu->AdsCalling();
  EXPECT_TRUE(f.Shown("Canvas/LoadingAds"));
}

// The ad code reaches these by name when an ad starts loading and when a reward is paid.
TEST_F(Menu, TheAdCallbacksAreReachableByName) {
  Open();
  // CallOperation finds the method by its text name, so renaming it or dropping its registration
  // fails here even though the direct calls in other tests still compile.
  ASSERT_TRUE(engine::CallOperation(*menu, "AdsCalling"));
  EXPECT_TRUE(f.Shown("Canvas/LoadingAds"));
  ASSERT_TRUE(engine::CallOperation(*menu, "GetEnoughMoneyRewarded2x", 2));
  // No "Coin" is stored in this test, so the wallet starts with 1000, and a multiplier of 2 makes
  // it 2000.
  EXPECT_EQ(Wallet()->coins, 2000);
}

// --- Coin doubling ---

struct DoublingCase {
  // Supplies the test's name, as balances and multipliers such as -2 would not make readable or
  // unique ones.
  const char* name;
  int balance;
  // Acts as a switch, not as a factor: above one the balance doubles, whatever the number, and at
  // one or below it stays.
  int multiplier;
  int result;
};

class CoinDoubling : public Menu, public ::testing::WithParamInterface<DoublingCase> {};

TEST_P(CoinDoubling, DoublesAboveOneAndSavesShowsAndLogs) {
  // Must come before Open, since the wallet takes its balance from the store when the scene loads.
  f.engine.prefs().SetInt("Coin", GetParam().balance);
  Open();
  // Starting from zero proves that the call itself puts the scale back to 1, including in the
  // cases where the balance does not change.
  f.engine.time().SetTimeScale(0.f);
  menu->GetEnoughMoneyRewarded2x(GetParam().multiplier);
  EXPECT_EQ(f.engine.time().timeScale(), 1.f);
  EXPECT_EQ(Wallet()->coins, GetParam().result);
  EXPECT_EQ(f.engine.prefs().GetInt("Coin"), GetParam().result);
  // Unlike the volumes, which wait for the save at quit, a reward is written out immediately, so
  // it is not lost if the game is killed.
  EXPECT_FALSE(f.engine.prefs().IsDirty());  // flushed at once
  EXPECT_EQ(f.Get<engine::Text>("Canvas/CoinLabel")->text, "$" + std::to_string(GetParam().result));
  EXPECT_TRUE(f.Shown("Canvas/Coins"));
  EXPECT_TRUE(f.Shown("Canvas/CoinsAdder"));
  // The line reports the multiplier as passed, not the factor applied: a multiplier of 3 on 1000
  // logs x3 with a new balance of 2000.
  EXPECT_TRUE(f.log->Contains(" Coins multiplied x" + std::to_string(GetParam().multiplier) +
                              ", new balance: " + std::to_string(GetParam().result)));
}

constexpr int kMax = std::numeric_limits<int>::max();

// The limit is 2147483647. Half of it rounds down to 1073741823, which doubles to 2147483646,
// still one below. One coin more would double to 2147483648, which no longer fits an int, so the
// balance is held at the limit instead of overflowing. The cases that keep their balance still
// have to save, show and log.
INSTANTIATE_TEST_SUITE_P(
    Multipliers, CoinDoubling,
    ::testing::Values(DoublingCase{"TimesOneKeeps", 1000, 1, 1000}, DoublingCase{"TimesTwoDoubles", 1000, 2, 2000},
                      DoublingCase{"TimesThreeStillDoubles", 1000, 3, 2000}, DoublingCase{"ZeroKeeps", 1000, 0, 1000},
                      DoublingCase{"NegativeKeeps", 1000, -2, 1000},
                      DoublingCase{"JustBelowTheLimit", kMax / 2, 2, kMax - 1},
                      DoublingCase{"HeldAtTheLimit", kMax / 2 + 1, 2, kMax}, DoublingCase{"AtTheLimit", kMax, 2, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, CoinDoublingWithoutAWalletOnlySetsTheTimeScale) {
  Open();
  // An inactive wallet counts as none. The time scale is restored even so, since otherwise the
  // game would stay frozen, but nothing is stored, shown or logged.
  f.Find("Wallet")->SetActive(false);
  f.engine.time().SetTimeScale(0.f);
  menu->GetEnoughMoneyRewarded2x(2);
  EXPECT_EQ(f.engine.time().timeScale(), 1.f);
  EXPECT_FALSE(f.Shown("Canvas/Coins"));
  EXPECT_FALSE(f.Shown("Canvas/CoinsAdder"));
  EXPECT_FALSE(f.engine.prefs().HasKey("Coin"));
  EXPECT_TRUE(f.log->Entries().empty());
}

// A menu placed under its own main panel would be disabled along with it: "play" hides that panel,
// and the component would go inactive too. The scene is only staged and checked here, never
// opened.
TEST(MenuSceneCheck, ReportsAPanelThatHoldsTheMenu) {
  FrontendEngine f;
  const std::string text = R"({"objects": [{"name": "Main", "children": [{"name": "Menu", "components": [
      {"type": "MenuManager", "MainMenuPanel": {"ref": "Main"}}]}]}]})";
  testing_support::SceneFixture scene(f.engine, "MainMenu.json");
  ASSERT_TRUE(scene.Stage(text)) << scene.error;
  const auto problems = scene.Problems();
  // Exactly one problem is expected although the other references are unset, so the check does not
  // report those.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("MainMenuPanel holds this component"), std::string::npos) << problems[0];
}

}  // namespace
