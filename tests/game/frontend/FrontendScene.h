#pragma once
// Helpers for the front-end tests: an engine with the front-end types and the game's build
// list, where every scene is empty unless a test gives its own as scene-file text, a recorder
// for web addresses handed to the browser, and stepping until something happens.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/FrontendTypes.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "support/SceneFixture.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace frontend_test {

using testing_support::kFrame;

inline const std::vector<std::string> kBuildList = {"Boot",    "MainMenu",     "Gameplay", "Splash",
                                                    "Consent", "Connectivity", "WinScene"};

/// @brief A fresh folder for one test's data directory, removed afterwards.
struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("hv-frontend") {}
};

inline engine::EngineConfig FrontendConfig(const std::filesystem::path& dataDir = {}) {
  engine::EngineConfig cfg = testing_support::TestConfig(RegisterFrontendTypes);
  cfg.dataDir = dataDir;
  return cfg;
}

struct FrontendEngine : testing_support::TestEngine {
  explicit FrontendEngine(const std::filesystem::path& dataDir = {}) : TestEngine({}, FrontendConfig(dataDir), true) {
    engine.scenes().SetBuildList(kBuildList);
    for (const auto& name : kBuildList) engine.scenes().RegisterBuilder(name, [](engine::Engine&) {});
    // Tests decide the build settings; the shipped ones must not leak in.
    engine.settings().Clear();
    engine.device().SetUrlOpener([this](const std::string& url) {
      opened->push_back(url);
      return true;
    });
    engine.device().OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  /// @brief The scene `name` is built from this scene-file text when it loads.
  void Scene(const std::string& name, std::string text) {
    engine.scenes().RegisterBuilder(name, [name, text = std::move(text)](engine::Engine& e) {
      testing_support::AttachScene(e, text, name + ".json");
    });
  }

  /// @brief Loads `name` and runs its first frame (creation, Start, first Update).
  void Open(const std::string& name) {
    engine.scenes().LoadScene(name);
    Steps(1);
  }

  [[nodiscard]] std::string Active() { return engine.scenes().ActiveSceneName(); }
  [[nodiscard]] engine::SceneObject* Find(const std::string& path) const {
    auto slash = path.find('/');
    for (engine::SceneObject* root : engine.RootObjects())
      if (root->Name() == path.substr(0, slash))
        return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    return nullptr;
  }
  template <class T>
  [[nodiscard]] T* Get(const std::string& path) const {
    engine::SceneObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  [[nodiscard]] bool Shown(const std::string& path) const {
    engine::SceneObject* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->ActiveSelf();
  }

  /// @brief Steps frames until `done` holds; the number of frames it took, or -1 after `limit`.
  int FramesUntil(const std::function<bool()>& done, int limit, float dt = kFrame) {
    for (int i = 1; i <= limit; ++i) {
      engine.Step(dt);
      if (done()) return i;
    }
    return -1;
  }
  void Seconds(float s, float dt = kFrame) { Steps(static_cast<int>(s / dt + 0.5f), dt); }

  std::shared_ptr<std::vector<std::string>> opened = std::make_shared<std::vector<std::string>>();
};

}  // namespace frontend_test
