// The house's navigation mesh is byte for byte the one the game has always built: a change to
// the builder that moves a single vertex changes where the monster and the autopilot walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConfig.h"
#include "game/GameTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Hash.h"
#include "platform/engine/SceneManager.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// The tile of a cache file: it ends the file, and the header's third field is its length.
std::string TileOfCacheFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::uint64_t tileBytes = 0;
  if (bytes.size() < 16 + sizeof tileBytes) return {};
  std::memcpy(&tileBytes, bytes.data() + 16, sizeof tileBytes);
  return tileBytes <= bytes.size() ? bytes.substr(bytes.size() - tileBytes) : std::string();
}

constexpr std::size_t kHouseTileBytes = 23728;
constexpr std::uint64_t kHouseTileHash = 11041220071104629856u;

TEST(LevelNavMesh, TheHouseTileIsTheSameBytesAsEver) {
  testing_support::TempDir cache{"hv-level-navmesh"};
  engine::EngineConfig cfg;
  cfg.assetsDir = HV_DEFAULT_ASSETS_DIR;
  cfg.cacheDir = cache.path;
  cfg.modules.push_back(RegisterGameTypes);
  testing_support::TestEngine t{{}, std::move(cfg), true};
  t.engine.scenes().LoadScene("Gameplay");
  t.Steps(1);
  ASSERT_EQ(t.engine.scenes().ActiveSceneName(), "Gameplay");

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(cache.path))
    if (entry.path().extension() == ".bin") files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u) << "the level keeps one tile";
  const std::string tile = TileOfCacheFile(files[0]);
  ASSERT_FALSE(tile.empty());
  EXPECT_EQ(tile.size(), kHouseTileBytes);
  EXPECT_EQ(engine::Fnv1a64(tile), kHouseTileHash) << "the tile differs from the one the game has always built";
}

// The build bakes the house's tile beside the game, so a first run loads it.
TEST(LevelNavMesh, TheBuildBakesTheHouseTileBesideTheGame) {
  const fs::path baked = fs::path(HV_HOLLOWVIGIL_EXE).parent_path() / "navmesh";
  ASSERT_TRUE(fs::is_directory(baked)) << baked;
  bool found = false;
  for (const auto& entry : fs::directory_iterator(baked))
    if (engine::Fnv1a64(TileOfCacheFile(entry.path())) == kHouseTileHash) found = true;
  EXPECT_TRUE(found) << "no tile of the house in " << baked;
}

}  // namespace
