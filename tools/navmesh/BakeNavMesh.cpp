// Bakes the navigation tiles of the shipped scenes when the game is built, so a player's first
// run loads its level's mesh instead of voxelising it. Usage: hv_bake_navmesh ASSETS_DIR OUT_DIR.
// Each scene of the build list is loaded once per night (the mode decides which monster's
// room layout is shown, and so the level's obstacles); its tile lands in OUT_DIR under the
// same name the game's own cache gives it, so only a tile of the very same inputs is used.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/hazards/ModeSelector.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"

namespace {

constexpr int kModes = 3;  // Whisper, Vigil, Nightmare

std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& assets, const std::filesystem::path& out) {
  engine::EngineConfig cfg;
  cfg.assetsDir = assets;
  cfg.cacheDir = out;
  cfg.modules.push_back(RegisterGameTypes);
  return std::make_unique<engine::Engine>(cfg);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path assets = argv[1], out = argv[2];
  std::error_code ignored;
  std::filesystem::remove_all(out, ignored);  // no tile of an older scene stays behind
  const auto names = MakeEngine(assets, out)->scenes().BuildList();
  if (names.empty()) {
    std::fprintf(stderr, "%s: no scenes in the build list of %s\n", argv[0], assets.c_str());
    return 1;
  }
  for (const std::string& name : names) {
    for (int mode = 0; mode < kModes; ++mode) {
      auto e = MakeEngine(assets, out);
      e->prefs().SetInt(ModeSelector::kModeKey, mode);
      e->scenes().LoadScene(name);
      e->Step(1.f / 60.f);
      if (e->scenes().ActiveSceneName() != name) {
        std::fprintf(stderr, "%s: scene '%s' did not load\n", argv[0], name.c_str());
        return 1;
      }
    }
  }
  std::filesystem::create_directories(out, ignored);
  return 0;
}
