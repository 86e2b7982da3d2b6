// The shipped "Boot" scene: it holds the ad manager, the remote switches and the analytics
// manager, linked to each other; all three survive every later scene load from their creation,
// copies placed in a later scene remove themselves, and --check-scenes fails a Boot whose
// links are missing.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "BuildConfig.h"
#include "game/GameTypes.h"
#include "game/ads/Ads_Manager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/scripted/ScriptedServices.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

using testing::HasSubstr;

// Registers the real game types, which the shipped scene files name in their components.
engine::EngineConfig ShippedConfig() {
  engine::EngineConfig cfg;
  cfg.modules.push_back(RegisterGameTypes);
  return cfg;
}

struct ShippedBoot : ::testing::Test {
  testing_support::TestEngine t{{}, ShippedConfig(), true};
  // Declared after the engine it is built on, so it is also destroyed before it.
  services::ScriptedServices s{t.engine};

  void SetUp() override {
    // Fixed so that the result does not depend on the network of the machine running the tests.
    t.engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    t.engine.scenes().LoadScene("Boot");
    t.Steps(2);
  }
  void Load(const std::string& scene) {
    t.engine.scenes().LoadScene(scene);
    t.Steps(2);
    // A fatal failure here ends only this helper; the calling test carries on with its next line.
    ASSERT_EQ(t.engine.scenes().ActiveSceneName(), scene);
  }
};

TEST_F(ShippedBoot, HoldsTheThreeLongLivedComponentsLinked) {
  Ads_Manager* manager = Ads_Manager::instance.Get();
  RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(remote, nullptr);
  ASSERT_TRUE(FirebaseManager::instance);
  // The links are checked in both directions, since each component holds its own reference to the
  // other.
  EXPECT_EQ(manager->remoteSetting.Get(), remote);
  EXPECT_EQ(remote->adsManager.Get(), manager);
  ASSERT_TRUE(manager->NoAdLoaded);
  EXPECT_FALSE(manager->NoAdLoaded->ActiveSelf());
  EXPECT_EQ(s.initializer().CallCount("Initialize"), 1);
  EXPECT_EQ(s.analytics().CallCount("CheckAndFixDependencies"), 1);
}

TEST_F(ShippedBoot, TheThreeSurviveEverySceneLoadFromTheirCreation) {
  Ads_Manager* manager = Ads_Manager::instance.Get();
  RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
  FirebaseManager* analytics = FirebaseManager::instance.Get();
  // Boot moves on to "Splash" by itself.
  t.Steps(90);
  // The loop below starts only after this move has happened, so Boot's own scene change cannot
  // land between its loads.
  ASSERT_EQ(t.engine.scenes().ActiveSceneName(), "Splash");
  for (const char* scene : {"MainMenu", "Gameplay", "MainMenu"}) {
    Load(scene);
    // Compares with the pointer taken in Boot: a new manager that had taken over the instance
    // would be non-null too, but would fail here.
    EXPECT_EQ(Ads_Manager::instance.Get(), manager) << scene;
    EXPECT_EQ(RemoteConfigurationSetting::instance.Get(), remote) << scene;
    EXPECT_EQ(FirebaseManager::instance.Get(), analytics) << scene;
    EXPECT_EQ(manager->remoteSetting.Get(), remote) << scene;
    ASSERT_TRUE(manager->NoAdLoaded) << scene;  // the notice travels with the manager
  }
  // Their start-up ran once: a fetch completing now still starts the networks.
  EXPECT_EQ(s.initializer().CallCount("Initialize"), 1);
  s.initializer().Succeed();
  // A frame for the initializer's success to be delivered before the fetch completes, the same
  // order BootWith uses in the ad tests.
  t.Steps(1);
  s.remoteConfig().FireFetchCompleted(services::ConfigOrigin::Default);
  t.Steps(1);
  EXPECT_EQ(s.mediation().CallCount("InitializeSdk"), 1);
}

TEST_F(ShippedBoot, TheMenusAdNoticeShowsBeforeTheFirstFetch) {
  Load("MainMenu");
  engine::SceneObject* notice = t.engine.Find("Canvas/MainMenuPanel/AdNotice");
  ASSERT_NE(notice, nullptr);
  // No fetch is completed in this test, so the notice is seen as the menu shows it before any
  // switches arrive.
  EXPECT_TRUE(notice->ActiveSelf());
}

TEST_F(ShippedBoot, CopiesInALaterSceneRemoveThemselves) {
  Ads_Manager* manager = Ads_Manager::instance.Get();
  RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance.Get();
  FirebaseManager* analytics = FirebaseManager::instance.Get();
  // The builder stands in for a scene file and places a second, fully linked set of the three
  // components, so the copies are not turned away merely for lacking their links.
  t.engine.scenes().RegisterBuilder("WinScene", [](engine::Engine& e) {
    engine::StagedScene staged;
    std::string error;
    // A failed assertion leaves only the builder, so nothing is attached; the error text says why
    // staging failed.
    ASSERT_TRUE(engine::StageSceneText(e, R"({"objects": [
        {"name": "Ads_Manager", "components": [{"type": "Ads_Manager", "remoteSetting": {"ref": "RemoteConfigurationSetting"}}]},
        {"name": "RemoteConfigurationSetting", "components": [{"type": "RemoteConfigurationSetting", "adsManager": {"ref": "Ads_Manager"}}]},
        {"name": "FirebaseManager", "components": [{"type": "FirebaseManager"}]}]})",
                                       "WinScene.json", staged, error))
        << error;
    // Staging only prepares the objects. Attaching takes the staged scene over and brings the
    // copies into the running engine, where they meet the first set.
    e.AttachStaged(std::move(staged));
  });
  Load("WinScene");
  int managers = 0;
  // Counting root objects by name shows that the copy's whole object has gone. The counts by type
  // further down would also pass if just the component had been removed.
  for (engine::SceneObject* root : t.engine.RootObjects()) managers += root->Name() == "Ads_Manager";
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(Ads_Manager::instance.Get(), manager);
  EXPECT_EQ(RemoteConfigurationSetting::instance.Get(), remote);
  EXPECT_EQ(FirebaseManager::instance.Get(), analytics);
  EXPECT_EQ(t.engine.FindObjectsOfType<Ads_Manager>().size(), 1u);
  EXPECT_EQ(t.engine.FindObjectsOfType<RemoteConfigurationSetting>().size(), 1u);
  EXPECT_EQ(t.engine.FindObjectsOfType<FirebaseManager>().size(), 1u);
  // The copies started nothing of their own.
  EXPECT_EQ(s.initializer().CallCount("Initialize"), 1);
  EXPECT_EQ(s.analytics().CallCount("CheckAndFixDependencies"), 1);
}

// --- The scene check, end to end -------------------------------------------------------------

TEST(BootSceneCheck, ABootWithoutItsLinksFailsTheCheck) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto assets = std::filesystem::temp_directory_path() / fmt::format("hv-boot-assets-{}", ::getpid());
  // A leftover directory under the same id has to go first, because the copy fails on files that
  // already exist.
  std::filesystem::remove_all(assets);
  std::filesystem::copy(HV_DEFAULT_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const auto file = assets / "scenes" / "Boot.json";
  // The ordered variant keeps the keys in file order, so the rewritten scene differs in content
  // only by the links taken out.
  nlohmann::ordered_json scene;
  {
    // The inner block closes the file before it is opened again for writing.
    std::ifstream in(file);
    scene = nlohmann::ordered_json::parse(in);
  }
  int cut = 0;
  for (auto& root : scene["objects"])
    for (auto& c : root["components"]) cut += static_cast<int>(c.erase("remoteSetting") + c.erase("adsManager"));
  // erase returns how many keys it removed: one remoteSetting and one adsManager make 2. Any other
  // sum means the shipped scene has changed and the two messages expected below no longer fit.
  ASSERT_EQ(cut, 2);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the game reads it.
  std::ofstream(file) << scene.dump(1);

  const auto r = testing_support::RunGame(fmt::format("--check-scenes --assets '{}'", assets.string()));
  // Cleaned up before the checks, which need only the captured output.
  std::filesystem::remove_all(assets);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("Boot.json: Ads_Manager: Ads_Manager: remoteSetting is not set"));
  EXPECT_THAT(r.output,
              HasSubstr("Boot.json: RemoteConfigurationSetting: RemoteConfigurationSetting: adsManager is not set"));
  // Exactly two, so the rest of the copied scenes must pass the check.
  EXPECT_THAT(r.output, HasSubstr("2 problem(s)"));
}

}  // namespace
