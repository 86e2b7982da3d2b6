// Tests for the navigation tile cache: a kept tile is the one a fresh build gives and is what
// a later load uses; changed inputs, damaged files and an unwritable folder never hand out a
// wrong mesh, only a rebuilt one (with a warning where something was wrong).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NavMeshCache.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// The box is centred at y = -0.1 with half height 0.1, so its top surface lies at y = 0, the
// height the paths below use.
NavBox Floor(float halfX, float halfZ) { return NavBox{{0.f, -0.1f, 0.f}, {halfX, 0.1f, halfZ}, {1.f, 0.f, 0.f, 0.f}, true}; }
NavBox Wall(glm::vec3 center, glm::vec3 half) { return NavBox{center, half, {1.f, 0.f, 0.f, 0.f}, false}; }

// A floor split by a wall with a gap at +X: the path from -Z to +Z bends through the gap.
const std::vector<NavBox> kRoom = {Floor(10.f, 10.f), Wall({-2.25f, 1.f, 0.f}, {8.25f, 1.f, 0.2f})};
// The same floor with the wall's gap at -X instead.
const std::vector<NavBox> kOtherRoom = {Floor(10.f, 10.f), Wall({2.25f, 1.f, 0.f}, {8.25f, 1.f, 0.2f})};

// Uses EXPECT because the fatal ASSERT macros need a function returning void. After a failed build
// the caller still gets whatever the tile holds.
std::vector<unsigned char> TileOf(const std::vector<NavBox>& boxes) {
  std::vector<unsigned char> tile;
  std::string error;
  EXPECT_TRUE(NavMesh::BuildTile(boxes, {}, tile, &error)) << error;
  return tile;
}

// Which side of the room the path from -Z to +Z takes: +1 through a gap at +X, -1 at -X.
int GapSide(const NavMesh& mesh) {
  std::vector<glm::vec3> corners;
  // No path gives 0, which matches neither side, so a missing mesh cannot pass for a gap at +X or
  // -X.
  if (!mesh.FindPath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, corners)) return 0;
  // The corner near z = 0 is where the path rounds the wall's end. In kRoom the wall runs from x =
  // -10.5 to 6 on a floor that reaches 10, so the gap is 6 to 10 and the corner has positive x;
  // kOtherRoom is the mirror image.
  for (const glm::vec3& c : corners)
    if (std::abs(c.z) < 1.f) return c.x > 0.f ? 1 : -1;
  return 0;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing content. The temporary stream closes at the end of the statement, so the bytes
// can be read back at once.
void WriteAll(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// `s` with the byte at `at` (from the end when negative) set to `value`.
std::string WithByte(std::string s, long at, char value) {
  // For a string of 100 bytes, -3 means index 97. An index outside the string leaves it unchanged.
  const long i = at < 0 ? static_cast<long>(s.size()) + at : at;
  if (i >= 0 && i < static_cast<long>(s.size())) s[static_cast<std::size_t>(i)] = value;
  return s;
}

TEST(NavMeshTile, TheSameInputsGiveTheSameBytesAndTheLoadedTileIsTheBuiltMesh) {
  const auto tile = TileOf(kRoom);
  ASSERT_FALSE(tile.empty());
  EXPECT_EQ(TileOf(kRoom), tile) << "a cache is only sound if a build repeats exactly";
  // Guards against a tile that ignores its input, which would pass the equality check above.
  EXPECT_NE(TileOf(kOtherRoom), tile);

  NavMesh built, loaded;
  ASSERT_TRUE(built.Build(kRoom, {}));
  ASSERT_TRUE(loaded.LoadTile(tile));
  EXPECT_EQ(loaded.DebugTriangles(), built.DebugTriangles());
  EXPECT_EQ(GapSide(loaded), 1);
}

TEST(NavMeshTile, BytesThatAreNoTileAreRefusedAndTheOldMeshStays) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.LoadTile(TileOf(kRoom)));
  // Nothing at all, too few bytes for any header, and a block of plausible size filled with zeros.
  const std::vector<std::vector<unsigned char>> bad = {{}, {1, 2, 3}, std::vector<unsigned char>(4096, 0)};
  for (const auto& bytes : bad) {
    std::string error;
    EXPECT_FALSE(mesh.LoadTile(bytes, &error)) << bytes.size() << " bytes";
    EXPECT_THAT(error, HasSubstr("navmesh: "));
  }
  // The failed loads must not have cleared or half replaced the mesh: it still finds the way
  // through kRoom's gap.
  EXPECT_EQ(GapSide(mesh), 1);
}

TEST(NavMeshCacheKey, EveryInputChangesTheKey) {
  const auto base = NavMeshCache::KeyOf(kRoom, {});
  EXPECT_EQ(NavMeshCache::KeyOf(kRoom, {}).inputs, base.inputs);
  EXPECT_EQ(NavMeshCache::KeyOf(kRoom, {}).hash, base.hash);

  struct Change {
    const char* what;
    // Edits the boxes or the settings in place; each entry alters one thing only, so an input that
    // KeyOf overlooks is reported by name. A new field in either struct needs an entry here to be
    // covered.
    std::function<void(std::vector<NavBox>&, NavBuildSettings&)> apply;
  };
  const Change changes[] = {
      {"a box moves", [](auto& b, auto&) { b[1].center.x += 0.01f; }},
      {"a box grows", [](auto& b, auto&) { b[1].halfExtents.y += 0.01f; }},
      {"a box turns", [](auto& b, auto&) { b[1].rotation = glm::angleAxis(0.1f, glm::vec3(0.f, 1.f, 0.f)); }},
      {"a wall becomes floor", [](auto& b, auto&) { b[1].walkable = true; }},
      {"a box is added", [](auto& b, auto&) { b.push_back(Wall({5.f, 1.f, 5.f}, {0.5f, 1.f, 0.5f})); }},
      {"the boxes swap order", [](auto& b, auto&) { std::swap(b[0], b[1]); }},
      {"the cell size", [](auto&, auto& s) { s.cellSize = 0.2f; }},
      {"the cell height", [](auto&, auto& s) { s.cellHeight = 0.1f; }},
      {"the agent radius", [](auto&, auto& s) { s.agentRadius = 0.4f; }},
      {"the agent height", [](auto&, auto& s) { s.agentHeight = 1.7f; }},
      {"the agent climb", [](auto&, auto& s) { s.agentMaxClimb = 0.3f; }},
      {"the agent slope", [](auto&, auto& s) { s.agentMaxSlope = 40.f; }},
  };
  for (const Change& c : changes) {
    // Fresh copies for each entry, so that changes do not add up and hide one that has no effect.
    std::vector<NavBox> boxes = kRoom;
    NavBuildSettings settings;
    c.apply(boxes, settings);
    const auto key = NavMeshCache::KeyOf(boxes, settings);
    EXPECT_NE(key.inputs, base.inputs) << c.what;
    // The hash is checked apart from the inputs, since the file name depends on it: equal hashes
    // would make two scenes share one file.
    EXPECT_NE(key.hash, base.hash) << c.what;
  }
}

class NavMeshCacheFile : public testing::Test {
 protected:
  // Declared first because the cache path below is derived from it; members are initialized in
  // order of declaration.
  testing_support::TempDir dir{"hv-navcache"};
  // This subfolder does not exist yet, so the first Write has to create it.
  NavMeshCache cache{dir.path / "cache"};
  NavMeshCache::Key key = NavMeshCache::KeyOf(kRoom, {});
  std::vector<unsigned char> tile = TileOf(kRoom);
};

TEST_F(NavMeshCacheFile, AWrittenTileReadsBackAndANewFolderIsMade) {
  std::string problem;
  EXPECT_FALSE(cache.Read(key, problem).has_value());
  // An empty problem separates a plain miss from a refused file. The engine's warnings depend on
  // that difference.
  EXPECT_EQ(problem, "") << "no file yet is a plain miss";
  ASSERT_TRUE(cache.Write(key, tile).ok());
  EXPECT_EQ(cache.FileFor(key).parent_path(), dir.path / "cache");
  // Sixteen lowercase hex digits, enough for a 64-bit hash with leading zeros kept.
  EXPECT_THAT(cache.FileFor(key).filename().string(), testing::MatchesRegex("navmesh-[0-9a-f]{16}\\.bin"));
  const auto read = cache.Read(key, problem);
  ASSERT_TRUE(read.has_value()) << problem;
  EXPECT_EQ(*read, tile);
}

TEST_F(NavMeshCacheFile, OtherInputsMissAndAFileOfOtherInputsUnderTheSameNameIsRefused) {
  ASSERT_TRUE(cache.Write(key, tile).ok());
  const auto other = NavMeshCache::KeyOf(kOtherRoom, {});
  std::string problem;
  EXPECT_FALSE(cache.Read(other, problem).has_value());
  EXPECT_EQ(problem, "");
  // As if two inputs hashed alike: the name matches, the inputs inside do not.
  fs::copy_file(cache.FileFor(key), cache.FileFor(other));
  EXPECT_FALSE(cache.Read(other, problem).has_value());
  EXPECT_EQ(problem, "built from other inputs than this scene's");
}

TEST_F(NavMeshCacheFile, DamagedFilesAreRefusedSayingWhy) {
  ASSERT_TRUE(cache.Write(key, tile).ok());
  const std::string good = ReadAll(cache.FileFor(key));
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
    const char* problem;  // a part of the message
  };
  // The offsets depend on the file layout: byte 0 lies in the identifying start, byte 8 in the
  // version, byte 40 in the stored inputs, and bytes counted from the end lie in the tile.
  // Changing the header means revisiting them. Flipping a bit with XOR is certain to change the
  // byte, where a fixed value might equal the one already there.
  const Damage damages[] = {
      {"empty", [](std::string) { return std::string(); }, "shorter than its header"},
      {"cut in the header", [](std::string s) { return s.substr(0, 20); }, "shorter than its header"},
      {"cut in the tile", [](std::string s) { return s.substr(0, s.size() - 10); }, "where its header says"},
      {"longer", [](std::string s) { return s + "x"; }, "where its header says"},
      {"another kind of file", [](std::string s) { return WithByte(s, 0, '{'); }, "not a navigation mesh cache file"},
      {"another format", [](std::string s) { return WithByte(s, 8, 99); }, "format version 99"},
      {"a changed tile byte", [&](std::string s) { return WithByte(s, -7, static_cast<char>(good[good.size() - 7] ^ 0x10)); },
       "damaged (its checksum does not match)"},
      {"a changed input byte", [&](std::string s) { return WithByte(s, 40, static_cast<char>(good[40] ^ 0x10)); },
       "built from other inputs"},
  };
  for (const Damage& d : damages) {
    // Each round starts again from the intact bytes, so the damages do not pile up.
    WriteAll(cache.FileFor(key), d.apply(good));
    std::string problem;
    EXPECT_FALSE(cache.Read(key, problem).has_value()) << d.what;
    EXPECT_THAT(problem, HasSubstr(d.problem)) << d.what;
  }
  fs::remove(cache.FileFor(key));
  // A folder under the file's name exists as a path but cannot be read as a tile, so it must be
  // refused with a reason and not taken for a plain miss.
  fs::create_directory(cache.FileFor(key));
  std::string problem;
  EXPECT_FALSE(cache.Read(key, problem).has_value());
  EXPECT_THAT(problem, HasSubstr("not a regular file"));
}

TEST_F(NavMeshCacheFile, AFolderThatCannotBeMadeFailsTheWriteNamingIt) {
  // A regular file holds the name the cache folder needs, so creating the folder fails.
  WriteAll(dir.path / "cache", "a file where the folder should be");
  const WriteOutcome wrote = cache.Write(key, tile);
  EXPECT_FALSE(wrote.ok());
  EXPECT_THAT(wrote.error, HasSubstr((dir.path / "cache").string()));
}

// Scene navigation with a cache folder: what a player's next run loads.
class NavigationCache : public testing::Test {
 protected:
  // One run of the game: a fresh engine that shares nothing with another Run except the folders it
  // is given. Creating two in a row shows what is carried over on disk.
  struct Run {
    explicit Run(const fs::path& cacheDir, const fs::path& bakedDir = {}) : t({}, Config(cacheDir, bakedDir), true) {}
    static EngineConfig Config(const fs::path& cacheDir, const fs::path& bakedDir) {
      EngineConfig cfg = testing_support::TestConfig();
      cfg.cacheDir = cacheDir;
      cfg.bakedDir = bakedDir;
      return cfg;
    }
    // The scene of kRoom (or kOtherRoom) as colliders, then the mesh rebuilt from them.
    void Load(const std::vector<NavBox>& boxes) {
      for (const NavBox& b : boxes) {
        auto& o = t.engine.CreateObject(b.walkable ? "Floor" : "Wall");
        o.SetPosition(b.center);
        // The collider has unit size, so the scale is the full extent: a half extent of 10 becomes
        // a scale of 20.
        o.SetLocalScale(b.halfExtents * 2.f);
        auto* c = o.AddComponent<BoxCollider>();
        c->isStatic = true;
        // The collider's area name is how the walkable flag of the box reaches the mesh builder;
        // walls leave it unset.
        if (b.walkable) c->navArea = "walkable";
      }
      // Goes through the cache like a real load: this is the call that reads, builds or writes a
      // tile.
      t.engine.navigation().RebuildFromScene();
    }
    [[nodiscard]] const NavMesh& Mesh() { return t.engine.navigation().Mesh(); }
    [[nodiscard]] std::vector<std::string> Warnings() const {
      std::vector<std::string> out;
      // Collects everything above Info, errors too, so an empty result means that nothing at all
      // was complained about.
      for (const auto& e : t.log->Entries())
        if (e.level != LogLevel::Info) out.push_back(e.message);
      return out;
    }
    testing_support::TestEngine t;
  };

  // The boxes the scene above hands the mesh builder (world boxes from scaled unit colliders).
  static NavMeshCache::Key SceneKey(const std::vector<NavBox>& boxes) {
    // Matches the engine's key only while the scene is built with default settings and its boxes
    // come out exactly as given, in the same order. The first test below asserts this.
    return NavMeshCache::KeyOf(boxes, NavBuildSettings{});
  }
  [[nodiscard]] std::vector<fs::path> Files() const {
    std::vector<fs::path> out;
    // Iterating over a folder that does not exist would throw.
    if (fs::exists(dir.path))
      for (const auto& entry : fs::directory_iterator(dir.path))
        if (entry.path().extension() == ".bin") out.push_back(entry.path());
    return out;
  }

  testing_support::TempDir dir{"hv-navcache"};
  // Opens the same folder that the runs are given, so a test can compute file names, read what a
  // run kept or plant a tile.
  NavMeshCache cache{dir.path};
};

TEST_F(NavigationCache, TheFirstLoadKeepsTheTileAndTheNextRunLoadsIt) {
  {
    Run first(dir.path);
    first.Load(kRoom);
    EXPECT_EQ(GapSide(first.Mesh()), 1);
    EXPECT_THAT(first.Warnings(), testing::IsEmpty());
  }
  const auto files = Files();
  ASSERT_EQ(files.size(), 1u);
  const auto key = SceneKey(kRoom);
  // Fatal on failure, because the planting below works only if the engine looks for this very
  // file.
  ASSERT_EQ(files[0], cache.FileFor(key)) << "the scene hands the builder the same boxes as kRoom";

  // Proof that the next run loads the file: plant another room's tile under this scene's key.
  ASSERT_TRUE(cache.Write(key, TileOf(kOtherRoom)).ok());
  Run next(dir.path);
#if HV_CHECKED_CACHES
  // Checked builds compare every kept tile with a fresh build and stop on a difference.
  EXPECT_DEATH(next.Load(kRoom), "differs from a fresh build");
#else
  next.Load(kRoom);
  EXPECT_EQ(GapSide(next.Mesh()), -1) << "the kept tile was used";
  EXPECT_THAT(next.Warnings(), testing::IsEmpty());
#endif
}

TEST_F(NavigationCache, ChangedGeometryBuildsAndKeepsItsOwnTile) {
  {
    Run first(dir.path);
    first.Load(kRoom);
  }
  Run changed(dir.path);
  changed.Load(kOtherRoom);
  EXPECT_EQ(GapSide(changed.Mesh()), -1);
  EXPECT_THAT(changed.Warnings(), testing::IsEmpty());
  // The first scene's tile stays next to the new one; a changed scene gets its own file instead of
  // replacing the old one.
  EXPECT_EQ(Files().size(), 2u);
  std::string problem;
  EXPECT_TRUE(cache.Read(SceneKey(kOtherRoom), problem).has_value()) << problem;
}

TEST_F(NavigationCache, ADamagedFileIsToldRebuiltAndReplaced) {
  {
    Run first(dir.path);
    first.Load(kRoom);
  }
  const fs::path file = cache.FileFor(SceneKey(kRoom));
  const std::string bytes = ReadAll(file);
  // Makes sure the index three bytes from the end exists, as the unsigned subtraction would wrap
  // round in a shorter file.
  ASSERT_GT(bytes.size(), 3u);
  WriteAll(file, WithByte(bytes, -3, static_cast<char>(bytes[bytes.size() - 3] ^ 0x40)));

  Run next(dir.path);
  next.Load(kRoom);
  EXPECT_EQ(GapSide(next.Mesh()), 1);
  // Demands exactly one warning with exactly this text, so a second message about the same file
  // would fail too.
  EXPECT_THAT(next.Warnings(),
              testing::ElementsAre("navigation mesh cache " + file.string() +
                                   ": damaged (its checksum does not match); building the mesh anew"));
  std::string problem;
  const auto kept = cache.Read(SceneKey(kRoom), problem);
  ASSERT_TRUE(kept.has_value()) << problem;
  // The bad file has been overwritten: it now holds the same bytes as a fresh build.
  EXPECT_EQ(*kept, TileOf(kRoom));
}

TEST_F(NavigationCache, AnUnwritableFolderIsToldOnceAndEveryLoadStillHasItsMesh) {
  const fs::path notAFolder = dir.path / "file";
  // The cache path names an empty regular file, so no folder can be made there and no tile can be
  // kept.
  WriteAll(notAFolder, "");
  Run run(notAFolder);
  run.Load(kRoom);
  EXPECT_EQ(GapSide(run.Mesh()), 1);
  // Building again meets the same unwritable folder, but the count below stays at one warning.
  run.t.engine.navigation().RebuildFromScene();
  EXPECT_EQ(GapSide(run.Mesh()), 1);
  const auto warnings = run.Warnings();
  // Fatal on failure, since the lines below read the first element.
  ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
  EXPECT_THAT(warnings[0], HasSubstr("navigation mesh cache: "));
  EXPECT_THAT(warnings[0], HasSubstr(notAFolder.string()));
  EXPECT_THAT(warnings[0], HasSubstr("meshes are built at every load"));
}

TEST_F(NavigationCache, WithoutACacheFolderNothingIsWritten) {
  // An empty path stands for having no cache folder; the mesh is then built without any file.
  Run run({});
  run.Load(kRoom);
  EXPECT_EQ(GapSide(run.Mesh()), 1);
  EXPECT_THAT(Files(), testing::IsEmpty());
}

// Tiles baked with the game: read only, used for exactly their inputs, never in the way.
class BakedTiles : public NavigationCache {
 protected:
  testing_support::TempDir bakedDir{"hv-navbaked"};
  // Baked tiles have the same file format and naming as kept ones, so a second cache object on
  // this folder plays the part of the baking step.
  NavMeshCache baked{bakedDir.path};
};

#if !HV_CHECKED_CACHES
// Left out of checked builds, which compare a loaded tile with a fresh build and would stop at the
// foreign tile planted here.
TEST_F(BakedTiles, ABakedTileServesAFirstRunAndTheCacheStaysEmpty) {
  // Proof that the baked file is what loads: another room's tile under this scene's key.
  ASSERT_TRUE(baked.Write(SceneKey(kRoom), TileOf(kOtherRoom)).ok());
  Run run(dir.path, bakedDir.path);
  run.Load(kRoom);
  EXPECT_EQ(GapSide(run.Mesh()), -1) << "the baked tile was used";
  EXPECT_THAT(run.Warnings(), testing::IsEmpty());
  EXPECT_THAT(Files(), testing::IsEmpty()) << "nothing to keep: the baked tile is there every run";
}

TEST_F(BakedTiles, WithoutACacheFolderTheBakedTileStillServes) {
  ASSERT_TRUE(baked.Write(SceneKey(kRoom), TileOf(kOtherRoom)).ok());
  // With no cache folder at all, the baked folder must still be searched; the result of -1 shows
  // the planted tile was found there.
  Run run({}, bakedDir.path);
  run.Load(kRoom);
  EXPECT_EQ(GapSide(run.Mesh()), -1);
}
#endif

TEST_F(BakedTiles, AChangedSceneIsBuiltAndKeptAsBefore) {
  // The baked tile belongs to kRoom and has its gap at +X. If it were wrongly used for the other
  // room, the side below would be 1 and not -1.
  ASSERT_TRUE(baked.Write(SceneKey(kRoom), TileOf(kRoom)).ok());
  Run run(dir.path, bakedDir.path);
  run.Load(kOtherRoom);
  EXPECT_EQ(GapSide(run.Mesh()), -1) << "built from the scene's own boxes";
  EXPECT_THAT(run.Warnings(), testing::IsEmpty()) << "a scene without a baked tile is no problem";
  std::string problem;
  EXPECT_TRUE(cache.Read(SceneKey(kOtherRoom), problem).has_value()) << problem;
}

TEST_F(BakedTiles, ADamagedBakedTileIsToldAndTheMeshBuilt) {
  ASSERT_TRUE(baked.Write(SceneKey(kRoom), TileOf(kRoom)).ok());
  const fs::path file = baked.FileFor(SceneKey(kRoom));
  const std::string bytes = ReadAll(file);
  WriteAll(file, WithByte(bytes, -3, static_cast<char>(bytes[bytes.size() - 3] ^ 0x40)));
  Run run(dir.path, bakedDir.path);
  run.Load(kRoom);
  EXPECT_EQ(GapSide(run.Mesh()), 1);
  // The text differs from the one for a damaged cache file: it names no cache and does not
  // announce a rebuild.
  EXPECT_THAT(run.Warnings(), testing::ElementsAre("navigation mesh " + file.string() +
                                                   ": damaged (its checksum does not match)"));
  // The file still has the flipped bit, so the run neither repaired nor replaced it. The good tile
  // went to the cache folder instead, as the next check shows.
  EXPECT_EQ(ReadAll(file), WithByte(bytes, -3, static_cast<char>(bytes[bytes.size() - 3] ^ 0x40)))
      << "the baked folder is never written";
  EXPECT_EQ(Files().size(), 1u) << "the built tile is kept in the cache";
}

}  // namespace
}  // namespace engine
