#pragma once
// Helpers for the ad layer's tests: an engine with the game's types and the scripted services,
// an ad manager whose format set-ups and first direct loads write down that they were asked
// (their own work comes later; the order they are asked in is the start-up's), scenes given as
// scene-file text, and one timeline of the engine's log and the service log, in order.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "game/ads/Ads_Manager.h"
#include "game/analytics/FirebaseManager.h"
#include "game/remoteconfig/RemoteConfigurationSetting.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/scripted/ScriptedServices.h"
#include "support/TestEngine.h"

namespace ads_test {

using testing_support::kFrame;

/// Every format step the start-up asks for, in order.
class RecordingAdsManager final : public Ads_Manager {
 public:
  std::vector<std::string> asked;

  void InitializeSmallBanner() override { asked.push_back("InitializeSmallBanner"); }
  void InitializeSmallBanner2() override { asked.push_back("InitializeSmallBanner2"); }
  void InitializeMediumBanner() override { asked.push_back("InitializeMediumBanner"); }
  void LoadAdmobSmallBanner() override { asked.push_back("LoadAdmobSmallBanner"); }
  void LoadAdmobAppOpenAd() override { asked.push_back("LoadAdmobAppOpenAd"); }
  void LoadAdmobAppOpenAd2() override { asked.push_back("LoadAdmobAppOpenAd2"); }
  void LoadAdmobAppOpenAd3() override { asked.push_back("LoadAdmobAppOpenAd3"); }
  void LoadAdmobInterstitial() override { asked.push_back("LoadAdmobInterstitial"); }

 private:
  void InitializeAppOppen() override { asked.push_back("InitializeAppOppen"); }
  void InitializeInterstitialAds() override { asked.push_back("InitializeInterstitialAds"); }
  void InitializeRewardedAds() override { asked.push_back("InitializeRewardedAds"); }
};

inline void RegisterAdsTestTypes(engine::TypeRegistry& r) {
  RegisterGameTypes(r);
  r.Component<RecordingAdsManager>("RecordingAdsManager").Base<Ads_Manager>();
}

/// The engine's log and the service log in one list, in the order written: "log <message>",
/// "call <service> <text>", "note <service> <text>" (the game-time stamp left out).
class Timeline final : public engine::LogSink, public services::ServiceLogSink {
 public:
  void Write(engine::LogLevel, std::string_view message) override { Add("log " + std::string(message)); }
  void Write(std::string_view line) override {
    const auto end = line.find("] ");
    Add(std::string(end == std::string_view::npos ? line : line.substr(end + 2)));
  }
  /// @brief Runs for each line as it is written (to look at the game's state at that moment).
  std::function<void(const std::string&)> onLine;
  std::vector<std::string> lines;

 private:
  void Add(std::string line) {
    lines.push_back(line);
    if (onLine) onLine(lines.back());
  }
};

/// Boot as the tests need it: the three long-lived components, linked.
inline constexpr const char* kBootText = R"({"objects": [
    {"name": "Ads", "components": [{"type": "RecordingAdsManager", "remoteSetting": {"ref": "Remote"}}]},
    {"name": "Remote", "components": [{"type": "RemoteConfigurationSetting", "adsManager": {"ref": "Ads"}}]},
    {"name": "Analytics", "components": [{"type": "FirebaseManager"}]}]})";

struct AdsEngine : testing_support::TestEngine {
  /// @brief `types` registers the game's types and any test-only components.
  explicit AdsEngine(engine::TypeModule types = RegisterAdsTestTypes) : TestEngine(std::move(types)), s(engine) {
    engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.device().OverrideSystemMemoryMB(4096);
  }

  /// @brief Builds the objects of a scene file's text into the running scene (creation and
  /// enable now; Start in the next frame).
  void Attach(const std::string& text) {
    engine::StagedScene staged;
    std::string error;
    ASSERT_TRUE(engine::StageSceneText(engine, text, "Test.json", staged, error)) << error;
    engine.AttachStaged(std::move(staged));
  }

  /// @brief Boot's three components, started and waiting for the services layer.
  void Boot() {
    Attach(kBootText);
    Steps(1);
  }
  /// @brief Boot, the services layer up, the fetch requested.
  void BootAndRequestFetch() {
    Boot();
    s.initializer().Succeed();
    Steps(1);
  }
  /// @brief Delivers a fetch completion (served from what the test set) and runs its handler.
  void CompleteFetch(services::ConfigOrigin origin = services::ConfigOrigin::Remote) {
    s.remoteConfig().FireFetchCompleted(origin);
    Steps(1);
  }

  [[nodiscard]] RecordingAdsManager& Manager() const {
    auto* m = dynamic_cast<RecordingAdsManager*>(Ads_Manager::instance.Get());
    EXPECT_NE(m, nullptr);
    return *m;
  }
  [[nodiscard]] RemoteConfigurationSetting& Remote() const {
    auto* r = engine.FindObjectOfType<RemoteConfigurationSetting>();
    EXPECT_NE(r, nullptr);
    return *r;
  }

  /// @brief The messages logged at error level, in order.
  [[nodiscard]] std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : log->Entries())
      if (e.level == engine::LogLevel::Error) out.push_back(e.message);
    return out;
  }

  /// @brief Follows the engine's log and the service log from now on.
  std::shared_ptr<Timeline> Follow() {
    auto t = std::make_shared<Timeline>();
    engine.log().AddSink(t);
    s.log().AddSink(t);
    return t;
  }

  services::ScriptedServices s;
};

}  // namespace ads_test
