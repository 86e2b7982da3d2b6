// The autopilot end to end: real frames, real components, only the player's inputs and
// button clicks. A small house of our own (two missions, a door per mission, a walk-in that
// reveals a switch which spawns a missing fuse, the three-button chain, the big door, the
// escape switch, a monster, fail and pause panels) pins the pilot's behaviour; the shipped
// level and the front-end chain are played as the executable plays them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/RunLoop.h"
#include "game/GameTypes.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"
#include "platform/fpkit/PickUpInteraction.h"
#include "support/AdMoments.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

// Three setups drive the same pilot: a small house scene, the shipped scenes inside the test
// process, and the built executable as a child process. The first two collect the pilot's report
// in lines, load a scene and hand the pilot to RunFrames, whose result is 0 for success and 1 for
// a run that got stuck or stopped. Tests then compare that code with the report, the verdict and
// the pilot's counters. The executable tests see just an exit code and printed text, plus what was
// left on disk. Two tests call BeforeFrame and Poll by hand to look at single presses.
const std::filesystem::path kHouse = std::filesystem::path(HV_TEST_DATA_DIR) / "scenes" / "AutopilotHouse.json";

// Matches part of a line, so callers can leave out the prefix and any position or time that the
// pilot adds.
bool Has(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int CountOf(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

/// The house stands in for "Gameplay", so Retry reloads it like the real level; the win
/// scene is a bare scene of that name.
class AutopilotHouse : public ::testing::Test {
 protected:
  // Registers builders under the names the level itself loads, so Retry and the escape lead to
  // these scenes. Nothing is loaded here; that waits for Play, after a test has set afterLoad.
  void SetUp() override {
    auto& scenes = t.engine.scenes();
    scenes.RegisterBuilder("Gameplay", [this](engine::Engine& e) {
      engine::StagedScene staged;
      std::string error;
      // The assertion leaves just this builder, not the test, so the scene stays empty and the run
      // goes on to fail with the error already recorded.
      ASSERT_TRUE(engine::StageSceneFile(e, kHouse, staged, error)) << error;
      e.AttachStaged(std::move(staged));
      // Counted before the hook runs, so afterLoad sees loads as 1 on the first visit and 2 after
      // one retry. The hook comes after AttachStaged because it looks up objects of the scene.
      ++loads;
      if (afterLoad) afterLoad(e);
    });
    scenes.RegisterBuilder("WinScene", [](engine::Engine& e) { e.CreateObject("Escaped"); });
  }

  // Returns the exit code of the run. The limit is in game time and defaults to 20 minutes, which
  // bounds a run that never escapes. The pilot is made before the scene loads and stays in the
  // fixture, so tests can ask for its verdict afterwards.
  int Play(std::uint64_t seed, double limitSeconds = 20.0 * 60.0) {
    app::AutopilotConfig config;
    config.seed = seed;
    config.timeLimitSeconds = limitSeconds;
    pilot = std::make_shared<app::Autopilot>(t.engine, config, [this](const std::string& l) { lines.push_back(l); });
    t.engine.scenes().LoadScene("Gameplay");
    app::AutopilotRun run(t.engine, pilot, seed);
    const int code = app::RunFrames(t.engine, run);
    // Setting HV_AUTOPILOT_ECHO prints the whole report even when the test passes.
    if (std::getenv("HV_AUTOPILOT_ECHO")) std::fputs(Joined(lines).c_str(), stdout);
    return code;
  }

  TestEngine t{RegisterGameTypes};
  std::shared_ptr<app::Autopilot> pilot;
  std::vector<std::string> lines;
  int loads = 0;
  // Optional hook, run on each load of the house. A change meant for the first visit has to check
  // loads itself, or it would be made again after a retry.
  std::function<void(engine::Engine&)> afterLoad;
};

TEST_F(AutopilotHouse, PlaysBothMissionsPressesTheSwitchAndTheChainAndEscapes) {
  ASSERT_EQ(Play(1), 0) << pilot->Verdict() << "\n" << Joined(lines);
  EXPECT_EQ(t.engine.scenes().ActiveSceneName(), "WinScene");
  EXPECT_TRUE(Has(lines, "item delivered: \"Key\" (mission 1 of 2: 1 of 1)")) << Joined(lines);
  // The second fuse comes from the switch whose point the walk-in at the door reveals.
  EXPECT_TRUE(Has(lines, "pressed the switch \"Level/FuseSwitch/Switch\"")) << Joined(lines);
  // One fuse comes from the switch pressed above, so a count of 2 means the other was delivered as
  // well.
  EXPECT_EQ(CountOf(lines, "item delivered: \"Fuse\""), 2) << Joined(lines);
  EXPECT_TRUE(Has(lines, "mission 1 of 2 complete"));
  EXPECT_TRUE(Has(lines, "door opened: \"ClosedDoor0\""));
  EXPECT_TRUE(Has(lines, "all missions complete"));
  EXPECT_TRUE(Has(lines, "door opened: the chain of three buttons is complete"));
  EXPECT_TRUE(Has(lines, "pressed the escape switch"));
  EXPECT_TRUE(Has(lines, "escaped: \"WinScene\" is loaded"));
  EXPECT_FALSE(Has(lines, "\"Rock\"")) << "an item no mission asks for is left alone";
  EXPECT_EQ(pilot->Verdict(), "escaped");
}

TEST_F(AutopilotHouse, DiesPressesRetryOnTheFailPanelAndEscapesOnTheNextTry) {
  // The first visit only: a frail player with the monster standing beside the start.
  afterLoad = [this](engine::Engine& e) {
    // Without this check the second try would start with 5 health and the monster close by again,
    // and the pilot could keep dying.
    if (loads != 1) return;
    e.FindWithTag("Player")->GetComponent<PlayerHealth>()->health = 5.f;
    e.Find("Monster")->SetPosition({0.f, 0.f, -1.f});
  };
  ASSERT_EQ(Play(2), 0) << pilot->Verdict() << "\n" << Joined(lines);
  EXPECT_TRUE(Has(lines, "hit taken: health 0")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "died at ("));
  EXPECT_TRUE(Has(lines, "retry: pressed \"Retry\" on the fail panel")) << "not \"Menu\", the panel's other button";
  EXPECT_EQ(pilot->Deaths(), 1);
  EXPECT_EQ(pilot->Retries(), 1);
  EXPECT_EQ(loads, 2) << "Retry reloads the level through the loading bar";
  // One completion over two loads: the mission was finished on just one of the two tries.
  EXPECT_EQ(CountOf(lines, "mission 1 of 2 complete"), 1);
  EXPECT_EQ(t.engine.scenes().ActiveSceneName(), "WinScene");
}

TEST_F(AutopilotHouse, HurtItRunsFromAMonsterItCanOutrunAndStillEscapes) {
  afterLoad = [this](engine::Engine& e) {
    if (loads != 1) return;
    // Low enough to make the pilot run, yet more than the 5 that ends in death in the test above.
    e.FindWithTag("Player")->GetComponent<PlayerHealth>()->health = 30.f;
    e.Find("Monster")->SetPosition({0.f, 0.f, 0.f});  // 3 m ahead; it runs at 3 m/s, the player at 4
  };
  ASSERT_EQ(Play(5), 0) << pilot->Verdict() << "\n" << Joined(lines);
  EXPECT_TRUE(Has(lines, "running from the monster at (")) << Joined(lines);
}

TEST_F(AutopilotHouse, ALevelThatCannotBeWonEndsTheRunSayingWhereItGotStuck) {
  // The only key is gone: the first mission can never be completed.
  afterLoad = [](engine::Engine& e) { e.Destroy(e.Find("Items")->Find("Key")); };
  // The limit of 100 s appears in the verdict as 01:40.0. A restart comes after 60 s without
  // progress, which leaves 40 s, too little for another, so loads ends at 2. The hook does not
  // check loads, so the key is missing after the restart too.
  EXPECT_EQ(Play(3, 100.0), 1);
  EXPECT_FALSE(pilot->Succeeded());
  const std::string verdict = pilot->Verdict();
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the verdict. The player's position after the bracket is left open.
  EXPECT_EQ(verdict.rfind("stuck: no escape within 01:40.0 of game time; last in \"Gameplay\" at (", 0), 0u) << verdict;
  EXPECT_NE(verdict.find("mission 1 of 2"), std::string::npos) << verdict;
  EXPECT_NE(verdict.find("mission 1 needs \"Key\" and none is left that it can get to"), std::string::npos) << verdict;
  // It tries what there is (the switch and the walk-in behind the closed door), then starts
  // the level again from the pause menu.
  EXPECT_TRUE(Has(lines, "gave up ")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "restarting the level: nothing gained in 60 s")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "retry: pressed \"Restart\" on the pause panel")) << Joined(lines);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(pilot->Deaths(), 0);
}

TEST_F(AutopilotHouse, ClosesTheFullScreenAdsShownDuringTheLevelAndStillEscapes) {
  std::shared_ptr<std::vector<std::string>> heard;
  afterLoad = [&heard](engine::Engine& e) {
    // The pointer doubles as a marker: once it is set, a reload of the level adds no second set of
    // ads.
    if (heard) return;
    auto* ads = e.CreateObject("Ad breaks").AddComponent<testing_support::AdMoments>();
    heard = ads->heard;
    ads->moments = {{2.0, testing_support::TestAd(services::FullScreenAdFormat::Interstitial)},
                    {8.0, testing_support::TestAd(services::FullScreenAdFormat::Rewarded, 5.f)}};
  };
  ASSERT_EQ(Play(1), 0) << pilot->Verdict() << "\n" << Joined(lines);
  ASSERT_NE(heard, nullptr);
  // Five entries are two for the interstitial, opened and closed, and three for the rewarded
  // video: opened, reward and closed. A skipped video grants nothing and would leave four, so this
  // seed has to watch it.
  ASSERT_EQ(heard->size(), 5u) << Joined(*heard);
  EXPECT_EQ((*heard)[1], "closed 0 watched");
  EXPECT_TRUE(Has(lines, "ad: \"Test ad\" on screen (test network - interstitial)")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "ad: \"Test ad\" on screen (test network - rewarded video)")) << Joined(lines);
  EXPECT_EQ(CountOf(lines, "ad: pressed "), 2) << Joined(lines);
  EXPECT_EQ(pilot->Verdict(), "escaped");
}

TEST_F(AutopilotHouse, PutsDownWhatTheMissionDoesNotNeed) {
  // A rock in the player's hands at the start: the first mission wants the key.
  afterLoad = [](engine::Engine& e) {
    auto* pickUp = e.FindWithTag("Player")->GetComponent<engine::PickUpInteraction>();
    // Asserts that the rock is really in the hands, since otherwise the missing "dropped" line
    // would be blamed on the pilot.
    ASSERT_TRUE(pickUp->PickUp(*e.Find("Items")->Find("Rock")));
  };
  ASSERT_EQ(Play(4), 0) << pilot->Verdict() << "\n" << Joined(lines);
  EXPECT_TRUE(Has(lines, "dropped \"Rock\" (not needed now)")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "item delivered: \"Key\""));
}

TEST_F(AutopilotHouse, PressesLastForOnePoll) {
  // A rock in the hands at the start: once it has its bearings the pilot puts it down with
  // a pick press, and presses again while the rock stays in its hands (these polls take
  // the presses, so nothing reaches the player).
  afterLoad = [](engine::Engine& e) {
    auto* pickUp = e.FindWithTag("Player")->GetComponent<engine::PickUpInteraction>();
    ASSERT_TRUE(pickUp->PickUp(*e.Find("Items")->Find("Rock")));
  };
  app::Autopilot autopilot(t.engine, {}, [this](const std::string& l) { lines.push_back(l); });
  t.engine.scenes().LoadScene("Gameplay");
  int presses = 0;
  // Stops after two presses or 300 frames, whichever comes first. The count is checked after the
  // loop, because a pilot that never pressed would otherwise pass without testing anything.
  for (int frame = 0; frame < 5 * 60 && presses < 2; ++frame) {
    autopilot.BeforeFrame();
    const engine::InputState first = autopilot.Poll();
    if (first.pick || first.interact || first.touch) {
      ++presses;
      // Polled again with no BeforeFrame or Step in between, so both polls belong to the same
      // frame. A press seen twice could pick up and drop in one go.
      const engine::InputState second = autopilot.Poll();
      EXPECT_FALSE(second.pick || second.interact || second.touch) << "the second poll of frame " << frame;
    }
    t.engine.Step(testing_support::kFrame);
  }
  EXPECT_EQ(presses, 2) << "no press to test\n" << Joined(lines);
  EXPECT_TRUE(Has(lines, "dropped \"Rock\" (not needed now)")) << Joined(lines);
}

// ---------------------------------------------------------------------------------------
// The shipped game: build list, scene files and settings as the executable uses them.

/// @brief A fresh folder for one test's data directory, removed afterwards.
struct TempDir : testing_support::TempDir {
  // Takes the name of its base so that tests here can write TempDir without the namespace, and
  // passes on a folder name that shows which tests made it.
  TempDir() : testing_support::TempDir("hv-autopilot") {}
};

// The shipped game on a data directory chosen by the test, so stored preferences start empty when
// the folder is new. Reachability is forced to a local network, which keeps the connectivity check
// from depending on the machine that runs the test.
struct ShippedGame {
  explicit ShippedGame(const std::filesystem::path& dataDir) : t({}, Config(dataDir), true) {
    t.engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // Static because the constructor calls it while t is still being built. The engine's seed stays
  // at 1, so runs with different pilot seeds differ in the pilot's own choices.
  static engine::EngineConfig Config(const std::filesystem::path& dataDir) {
    engine::EngineConfig cfg;
    cfg.dataDir = dataDir;
    cfg.seed = 1;
    cfg.modules.push_back(RegisterGameTypes);
    return cfg;
  }
  // An empty startScene loads build index 0, the start of the front end, and a name loads that
  // scene. With "-" nothing is loaded, so changes a test has made to the running scene are kept.
  int Play(app::AutopilotConfig config, const std::string& startScene) {
    pilot = std::make_shared<app::Autopilot>(t.engine, config, [this](const std::string& l) { lines.push_back(l); });
    // "-" keeps the scene already running.
    if (startScene.empty())
      t.engine.scenes().LoadScene(0);
    else if (startScene != "-")
      t.engine.scenes().LoadScene(startScene);
    app::AutopilotRun run(t.engine, pilot, config.seed);
    const int code = app::RunFrames(t.engine, run);
    if (std::getenv("HV_AUTOPILOT_ECHO")) std::fputs(Joined(lines).c_str(), stdout);
    return code;
  }
  // Comes before pilot so that the engine is destroyed last; the pilot was built on it.
  TestEngine t;
  std::shared_ptr<app::Autopilot> pilot;
  std::vector<std::string> lines;
};

// The parameter is the pilot's seed.
class ShippedLevel : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(ShippedLevel, EscapesFromGameplayToTheWinScene) {
  TempDir dir;
  ShippedGame game(dir.path);
  app::AutopilotConfig config;
  config.seed = GetParam();
  ASSERT_EQ(game.Play(config, "Gameplay"), 0) << game.pilot->Verdict() << "\n" << Joined(game.lines);
  EXPECT_EQ(game.t.engine.scenes().ActiveSceneName(), "WinScene");
  EXPECT_TRUE(Has(game.lines, "item delivered: ")) << Joined(game.lines);
  EXPECT_TRUE(Has(game.lines, "mission 1 of "));
  EXPECT_TRUE(Has(game.lines, "all missions complete"));
  EXPECT_TRUE(Has(game.lines, "door opened: "));
  EXPECT_TRUE(Has(game.lines, "pressed the escape switch"));
  EXPECT_TRUE(Has(game.lines, "escaped: \"WinScene\" is loaded"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedLevel, ::testing::Values(1u, 13u),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) {
                           return "seed" + std::to_string(info.param);
                         });

TEST(ShippedLevelRestart, AnItemGoneMissingIsFoundAgainAfterARestartFromThePauseMenu) {
  TempDir dir;
  ShippedGame game(dir.path);
  auto& e = game.t.engine;
  e.scenes().LoadScene("Gameplay");
  // The scene must be up before its manager and items can be looked for, so one frame is stepped
  // after the load.
  e.Step(testing_support::kFrame);
  ASSERT_EQ(e.scenes().ActiveSceneName(), "Gameplay");
  MissionManager* manager = MissionManager::instance.Get();
  ASSERT_NE(manager, nullptr);
  const std::string lost = manager->missions.at(0).items.at(0).objectName;
  // Destroys each pick object of that name and not just the first, or the mission could be
  // completed with a duplicate and no restart would be needed.
  for (engine::SceneObject* o : e.FindObjectsWithTag("pick"))
    if (o->Name() == lost) e.Destroy(o);
  // "-" matters here: loading "Gameplay" again would bring the lost item back before the pilot had
  // to look for it.
  ASSERT_EQ(game.Play({}, "-"), 0) << game.pilot->Verdict() << "\n" << Joined(game.lines);
  EXPECT_TRUE(Has(game.lines, "restarting the level: ")) << Joined(game.lines);
  EXPECT_EQ(CountOf(game.lines, " on the pause panel"), 1) << Joined(game.lines);
  EXPECT_EQ(game.pilot->Retries(), 1);
  EXPECT_TRUE(Has(game.lines, "item delivered: " + Quoted(lost))) << Joined(game.lines);
  EXPECT_EQ(game.pilot->Deaths(), 0);
}

TEST(ShippedFrontEnd, FreshDataGoesFromBootThroughConsentAndMenuToTheEscapeAndBackToTheMenu) {
  TempDir dir;
  ShippedGame game(dir.path);
  app::AutopilotConfig config;
  config.returnToMenu = true;
  ASSERT_EQ(game.Play(config, ""), 0) << game.pilot->Verdict() << "\n" << Joined(game.lines);
  const auto& lines = game.lines;
  EXPECT_TRUE(Has(lines, "scene \"Boot\"")) << Joined(lines);
  EXPECT_TRUE(Has(lines, "consent: pressed \"OK\""));
  EXPECT_TRUE(Has(lines, "menu: pressed \"Play\""));
  EXPECT_TRUE(Has(lines, "menu: chose the mode \""));
  EXPECT_TRUE(Has(lines, "escaped: \"WinScene\" is loaded"));
  EXPECT_TRUE(Has(lines, "back at the main menu"));
  EXPECT_EQ(game.t.engine.scenes().ActiveSceneName(), "MainMenu");
  EXPECT_EQ(game.pilot->Verdict(), "escaped and came back to the main menu");
  // The default of -1 lies outside the accepted range of 0 to 2, so a mode that was never stored
  // fails the check.
  const int mode = game.t.engine.prefs().GetInt("Mode", -1);
  EXPECT_TRUE(mode >= 0 && mode <= 2) << "the chosen mode is stored: " << mode;
}

TEST(ShippedFrontEnd, OfflineOnTheConnectivityChainReportsTheNoInternetPanelAndStops) {
  TempDir dir;
  ShippedGame game(dir.path);
  game.t.engine.settings().SetString("startup.chain", "connectivity");
  // Replaces the reachability that ShippedGame's constructor set. This and the chain setting have
  // to come before Play, which loads the first scene.
  game.t.engine.device().OverrideReachability(engine::NetworkReachability::NotReachable);
  app::AutopilotConfig config;
  config.returnToMenu = true;
  EXPECT_EQ(game.Play(config, ""), 1);
  EXPECT_TRUE(Has(game.lines, "no internet: the connectivity check shows \"No internet connection\""))
      << Joined(game.lines);
  EXPECT_EQ(
      game.pilot->Verdict(),
      "stopped at the connectivity check in \"Connectivity\": \"No internet connection\" (the device is offline)");
  EXPECT_FALSE(Has(game.lines, "scene \"MainMenu\""));
}

// The executable: exit codes, the lines it prints, and the player's own data left alone.
struct ExeRun {
  // Stays at -1 when the process could not be started or did not exit normally, a value that no
  // exit code can take.
  int code = -1;
  std::string out;
};

// The env text goes in front of the command, so its NAME='value' pairs hold for this one process.
// Error output is merged into out, and args reaches the shell as written, so callers must quote
// their own paths.
ExeRun RunExe(const std::string& args, const std::string& env = "") {
  ExeRun r;
  const std::string command = env + " '" + std::string(HV_HOLLOWVIGIL_EXE) + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe)) r.out += buf;
  // pclose waits for the process and returns a wait status, not the exit code, so the code has to
  // be unpacked from it.
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(AutopilotExecutable, EscapesFromGameplayAndExitsZero) {
  TempDir dir;
  const ExeRun r =
      RunExe("--headless --autopilot --start-scene Gameplay --seed 5 --data-dir '" + dir.path.string() + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  // The newlines in this text and the next tie the matches to the end and the start of a printed
  // line.
  EXPECT_NE(r.out.find("escaped: \"WinScene\" is loaded\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nautopilot: escaped ("), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Player Health"), std::string::npos) << "the game's info lines stay out of the report";
}

// The house's mesh was baked with the game: a first run loads it and keeps nothing (the
// keeping and reloading of built meshes is in the navigation cache's own tests).
TEST(AutopilotExecutable, ASecondRunPlaysTheSameWayOnTheBakedMeshLeavingThePlayersDataAlone) {
  TempDir dir;
  // No --data-dir is passed, so the two variables decide where cache and player data would go.
  // Both point into the temporary folder, where the test can see whether anything was written.
  const std::string env =
      "XDG_CACHE_HOME='" + (dir.path / "cache").string() + "' XDG_DATA_HOME='" + (dir.path / "data").string() + "'";
  const std::string args = "--headless --autopilot --start-scene Gameplay --seed 2";
  const ExeRun first = RunExe(args, env);
  ASSERT_EQ(first.code, 0) << first.out;
  EXPECT_FALSE(std::filesystem::exists(dir.path / "cache" / "hollowvigil"))
      << "the baked mesh served the first run; nothing had to be built and kept";
  const ExeRun second = RunExe(args, env);
  EXPECT_EQ(second.code, 0) << second.out;
  // Compares the complete output, so the report must not print anything that varies between runs,
  // such as a wall-clock time or a temporary path.
  EXPECT_EQ(second.out, first.out) << "the same mesh gives the same way through the level";
  EXPECT_FALSE(std::filesystem::exists(dir.path / "data" / "hollowvigil"));
}

TEST(AutopilotExecutable, OfflineConnectivityChainExitsOneAndLeavesThePlayersDataAlone) {
  TempDir dir;
  const auto settings = dir.path / "connectivity.json";
  {
    std::FILE* f = std::fopen(settings.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"startup": {"chain": "connectivity"}})", f);
    // Closing flushes the text to disk, which has to happen before the executable reads the file.
    std::fclose(f);
  }
  const auto home = dir.path / "xdg";
  const ExeRun r = RunExe("--headless --autopilot --offline --settings '" + settings.string() + "'",
                          "XDG_DATA_HOME='" + home.string() + "'");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("no internet: the connectivity check shows \"No internet connection\""), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("autopilot: stopped at the connectivity check"), std::string::npos) << r.out;
  // Without --data-dir the run used a fresh directory of its own, not the player's.
  EXPECT_FALSE(std::filesystem::exists(home / "hollowvigil")) << r.out;
}

TEST(AutopilotExecutable, AStartSceneOutsideTheBuildListIsABadCommandLine) {
  const ExeRun r = RunExe("--headless --autopilot --start-scene Attic");
  // Code 2 sets a bad command line apart from a run that was played and failed, which exits with
  // 1.
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("--start-scene: 'Attic' is not in the build list"), std::string::npos) << r.out;
}

TEST(Autopilot, BeforeAnySceneItPressesNothingAndCarriesOn) {
  TestEngine t{RegisterGameTypes};
  app::Autopilot pilot(t.engine, {}, {});
  // BeforeFrame runs with no scene loaded and no report function given, so the pilot has to cope
  // with both being absent.
  pilot.BeforeFrame();
  const engine::InputState first = pilot.Poll();
  const engine::InputState second = pilot.Poll();
  EXPECT_FALSE(first.pick || first.interact || first.touch);
  EXPECT_FALSE(second.pick || second.interact || second.touch);
  EXPECT_FALSE(pilot.Done()) << "no scene yet is not the end of the run";
}

}  // namespace
