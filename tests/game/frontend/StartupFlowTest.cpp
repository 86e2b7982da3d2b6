// End to end on the shipped scene files, headless: a fresh data directory goes from "Boot"
// through the timed loading screen and the consent screen to "MainMenu", a second run skips
// the consent panel, and the build setting's other chain runs through the connectivity
// check. The last tests run the real executable.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "FrontendScene.h"
#include "game/GameTypes.h"
#include "game/frontend/MenuManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/UI.h"
#include "platform/services/AndroidBridge.h"
#include "support/RunGame.h"

using frontend_test::kFrame;
using frontend_test::TempDir;

namespace {

// The game as a run starts it: real types, the shipped build list, scenes and settings.
struct GameRun : testing_support::TestEngine {
  // Opening a link is replaced by a stub that reports success, so no browser starts, and the
  // network is fixed as reachable, so the timings do not depend on the machine. Tests that need to
  // be offline override this afterwards.
  explicit GameRun(const std::filesystem::path& dataDir) : TestEngine({}, Config(dataDir), true) {
    engine.device().SetUrlOpener([](const std::string&) { return true; });
    engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // Static because the constructor calls it to build the argument for the base class, before the
  // GameRun object itself exists.
  static engine::EngineConfig Config(const std::filesystem::path& dataDir) {
    engine::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.modules.push_back(RegisterGameTypes);
    return cfg;
  }
  std::string Active() { return engine.scenes().ActiveSceneName(); }
  // The part before the first slash picks a root object by name and the rest is looked up below
  // it: "Canvas/Loading" finds the root "Canvas", then "Loading". The first root with that name
  // decides; a later one with the same name is not tried.
  engine::SceneObject* Find(const std::string& path) {
    auto slash = path.find('/');
    for (engine::SceneObject* root : engine.RootObjects())
      if (root->Name() == path.substr(0, slash))
        return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    return nullptr;
  }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = Find(path);
    // A missing object is recorded as a failure here, so EXPECT_FALSE(Shown(...)) cannot pass
    // quietly on a misspelt path.
    EXPECT_NE(o, nullptr) << path << " in " << Active();
    return o && o->ActiveInHierarchy();
  }
  void Click(const std::string& path) {
    engine::SceneObject* o = Find(path);
    // The assertion leaves only this helper. The calling test carries on, with the failure
    // recorded.
    ASSERT_NE(o, nullptr) << path << " in " << Active();
    o->GetComponent<engine::Button>()->Click();
  }
  // Seconds of 60 frames per second until `scene` runs; -1 after `limit` seconds.
  double SecondsUntil(const std::string& scene, double limit) {
    // The scene is looked at after each step, so a change seen in frame 180 gives 3.0. A scene
    // that is already running gives 1/60 and not 0, which lets callers test for a result above 0.
    for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
      engine.Step(kFrame);
      if (Active() == scene) return i / 60.0;
    }
    return -1;
  }
  // The load asked for by build index is carried out during the step. That one frame is not in the
  // times measured afterwards, which the tolerance of 0.1 s absorbs.
  void Boot() {
    engine.scenes().LoadScene(0);
    engine.Step(kFrame);
    ASSERT_EQ(Active(), "Boot");
  }
};

TEST(StartupFlow, FreshDataDirectoryReachesTheMainMenuThroughConsentAndTheNextRunSkipsThePanel) {
  TempDir dir;
  {
    GameRun run(dir.path);
    run.Boot();
    // Boot waits 1 s, the loading bar fills in 2 s.
    EXPECT_NEAR(run.SecondsUntil("Consent", 10), 3.0, 0.1);
    EXPECT_TRUE(run.Shown("Canvas/ConsentPanel"));
    EXPECT_FALSE(run.Shown("Canvas/Loading"));
    EXPECT_EQ(run.SecondsUntil("MainMenu", 20), -1);  // waits for the player

    // The previous call ran the full 20 s without leaving the scene, so the click is what starts
    // the way on. The next call counts from here and not from the boot.
    run.Click("Canvas/ConsentPanel/OkButton");
    EXPECT_NEAR(run.SecondsUntil("MainMenu", 20), 13.1, 0.1);
    EXPECT_TRUE(run.Shown("Canvas/MainMenuPanel"));
    EXPECT_TRUE(MenuManager::instance);
    EXPECT_EQ(run.engine.prefs().GetInt("ConsentAd"), 1);
    // The second run knows of the consent only through the files in the same directory, so the
    // prefs have to be on disk before this engine is destroyed.
    ASSERT_TRUE(run.engine.prefs().Save());  // the clean quit
  }
  GameRun run(dir.path);
  run.Boot();
  ASSERT_GT(run.SecondsUntil("Consent", 10), 0);
  EXPECT_FALSE(run.Shown("Canvas/ConsentPanel"));
  EXPECT_TRUE(run.Shown("Canvas/Loading"));
  // No click comes before this wait: with the consent stored, the same 13.1 s start on arrival at
  // the screen.
  EXPECT_NEAR(run.SecondsUntil("MainMenu", 20), 13.1, 0.1);
}

TEST(StartupFlow, TheMainMenuSceneIsWiredUp) {
  TempDir dir;
  GameRun run(dir.path);
  // Stays in place until the end of the test, because the Wi-Fi button further down relies on it
  // for its message.
  services::ScopedAndroidBridge desktop(std::make_shared<services::DesktopAndroidBridge>());
  run.engine.scenes().LoadScene("MainMenu");
  run.engine.Step(kFrame);
  ASSERT_EQ(run.Active(), "MainMenu");
  // Has to come before the clicks, since the Wi-Fi button logs a failure on purpose. The message
  // is streamed only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(run.log->Entries().empty()) << run.log->Entries().front().message;

  EXPECT_EQ(run.Find("Canvas/TopBar/CoinLabel")->GetComponent<engine::Text>()->text, "$1000");
  const std::string countdown = run.Find("Canvas/TopBar/CountdownLabel")->GetComponent<engine::Text>()->text;
  EXPECT_TRUE(std::regex_match(countdown, std::regex(R"(\d+d \d\dh \d\dm \d\ds)"))) << countdown;

  run.Click("Canvas/MainMenuPanel/SettingsButton");
  EXPECT_TRUE(run.Shown("Canvas/Settingpanel"));
  auto* sound = run.Find("Canvas/Settingpanel/SoundSlider")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(sound->value(), 1.f);
  sound->SetValue(0.4f);
  EXPECT_FLOAT_EQ(run.Find("MenuManager/ClickSource")->GetComponent<engine::AudioSource>()->volume, 0.4f);
  run.Click("Canvas/Settingpanel/BackButton");
  EXPECT_TRUE(run.Shown("Canvas/MainMenuPanel"));

  run.Click("Canvas/MainMenuPanel/WifiButton");
  EXPECT_TRUE(run.log->Contains("Failed to open WiFi settings: no Android runtime in this desktop build"));

  run.Click("Canvas/MainMenuPanel/PlayButton");
  EXPECT_TRUE(run.Shown("Canvas/ModePanel"));
  run.Click("Canvas/ModePanel/WhisperButton");
  EXPECT_TRUE(run.Shown("Canvas/Loading"));
  // Whisper is stored as mode 0, so the fallback is -1; with a fallback of 0 a missing key would
  // pass.
  EXPECT_EQ(run.engine.prefs().GetInt("Mode", -1), 0);
  EXPECT_NEAR(run.SecondsUntil("Gameplay", 10), 4.0, 0.1);
}

TEST(StartupFlow, TheOtherChainRunsThroughTheConnectivityCheck) {
  TempDir dir;
  GameRun run(dir.path);
  // Set before Boot, so that the value is there when the loading screen chooses what follows it.
  run.engine.settings().SetString("startup.chain", "connectivity");
  run.Boot();
  EXPECT_NEAR(run.SecondsUntil("Connectivity", 10), 3.0, 0.1);
  // 14 s of bar and 1 s of wait; no consent screen on this way.
  EXPECT_NEAR(run.SecondsUntil("MainMenu", 20), 15.0, 0.1);
  EXPECT_FALSE(run.engine.prefs().HasKey("ConsentAd"));
}

TEST(StartupFlow, OfflineTheConnectivityCheckWaitsThenGoesOnByItself) {
  TempDir dir;
  GameRun run(dir.path);
  run.engine.settings().SetString("startup.chain", "connectivity");
  run.engine.device().OverrideReachability(engine::NetworkReachability::NotReachable);
  run.Boot();
  ASSERT_GT(run.SecondsUntil("Connectivity", 10), 0);
  // 30 s is twice what this screen needs when online, so -1 means it is waiting and not merely
  // slow.
  EXPECT_EQ(run.SecondsUntil("MainMenu", 30), -1);
  EXPECT_TRUE(run.Shown("Canvas/NoInternetPanel"));
  run.engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // Nothing is clicked: the screen notices the restored network itself, and about one second
  // remains before the menu.
  EXPECT_NEAR(run.SecondsUntil("MainMenu", 5), 1.0, 0.1);
}

// --- The executable ---

std::string RunGame(const std::string& args) { return testing_support::RunGame(args).output; }

TEST(StartupFlowExecutable, AFreshRunStopsAtTheConsentScreen) {
  TempDir dir;
  // Consent is reached after about 3 s, so 6 s leaves room to arrive, and without a click the run
  // has to end there. The quotes keep a path with spaces in one piece.
  const std::string out = RunGame("--headless --seconds 6 --data-dir '" + dir.path.string() + "'");
  EXPECT_NE(out.find("scene=Consent"), std::string::npos) << out;
}

// Online, this chain would be in the menu after about 3 + 15 = 18 s. Still being on the
// connectivity screen after 25 s therefore shows both that the file was read and that being
// offline holds the run.
TEST(StartupFlowExecutable, SettingsFileSelectsTheConnectivityChain) {
  TempDir dir;
  const auto settings = dir.path / "settings.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the game reads it.
  std::ofstream(settings) << R"({"startup": {"chain": "connectivity"}})";
  // Offline, so the result does not depend on the machine's network.
  const std::string out = RunGame("--headless --offline --seconds 25 --data-dir '" + dir.path.string() +
                                  "' --settings '" + settings.string() + "'");
  EXPECT_NE(out.find("scene=Connectivity"), std::string::npos) << out;
}

TEST(StartupFlowExecutable, CheckScenesPasses) {
  // The verdict is read from the printed text, because RunGame above passes on only the output.
  const std::string out = RunGame("--check-scenes");
  EXPECT_NE(out.find("scenes OK"), std::string::npos) << out;
}

}  // namespace
