// Navigation tile cache files: a fixed header, the inputs the tile was built from, the tile.
// Depends on the atomic write and capped read helpers the prefs use, and on the build's
// recipe identity (a hash of the mesh builder's source and of the Recast/Detour libraries,
// made when the build is configured), so a changed builder never loads an old tile.
#include "platform/engine/NavMeshCache.h"

#include <fmt/format.h>

#include <cstring>
#include <string_view>
#include <utility>

#include "NavMeshRecipe.h"
#include "platform/engine/FileRead.h"
#include "platform/engine/Hash.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'H', 'V', 'N', 'A', 'V', 'T', 'I', 'L'};
constexpr std::uint32_t kFormatVersion = 1;
// The Gameplay tile is well under a megabyte; a file past this is not one of ours.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// Native byte order throughout: the file never leaves the machine that wrote it, and a file
// of the other order fails the magic, version or size checks.
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t inputBytes;
  std::uint64_t tileBytes;
  std::uint64_t tileHash;
};

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string_view AsText(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

NavMeshCache::NavMeshCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

NavMeshCache::Key NavMeshCache::KeyOf(const std::vector<NavBox>& boxes, const NavBuildSettings& settings) {
  Key key;
  std::string& in = key.inputs;
  in.reserve(64 + boxes.size() * (sizeof(float) * 10 + 1));
  const std::string_view recipe = HV_NAVMESH_RECIPE;
  Put(in, static_cast<std::uint32_t>(recipe.size()));
  in.append(recipe);
  // Floats by their bit patterns: -0 and 0, or two NaNs, are different inputs here.
  for (float f : {settings.cellSize, settings.cellHeight, settings.agentRadius, settings.agentHeight,
                  settings.agentMaxClimb, settings.agentMaxSlope})
    Put(in, f);
  Put(in, static_cast<std::uint32_t>(boxes.size()));
  for (const NavBox& b : boxes) {
    for (float f : {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z,
                    b.rotation.w, b.rotation.x, b.rotation.y, b.rotation.z})
      Put(in, f);
    Put(in, static_cast<std::uint8_t>(b.walkable ? 1 : 0));
  }
  key.hash = Fnv1a64(in);
  return key;
}

std::filesystem::path NavMeshCache::FileFor(const Key& key) const {
  return dir_ / fmt::format("navmesh-{:016x}.bin", key.hash);
}

std::optional<std::vector<unsigned char>> NavMeshCache::Read(const Key& key, std::string& problem) const {
  problem.clear();
  const FileBytes file = ReadFileCapped(FileFor(key), kMaxFileBytes);
  if (file.failure == ReadFailure::Missing) return std::nullopt;
  if (!file.ok()) {
    problem = file.error;
    return std::nullopt;
  }
  const std::string_view bytes = file.bytes;
  Header h{};
  if (bytes.size() < sizeof h) {
    problem = "shorter than its header";
    return std::nullopt;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
    problem = "not a navigation mesh cache file";
    return std::nullopt;
  }
  if (h.version != kFormatVersion) {
    problem = fmt::format("format version {} (this build reads {})", h.version, kFormatVersion);
    return std::nullopt;
  }
  if (bytes.size() != sizeof h + h.inputBytes + h.tileBytes) {
    problem = fmt::format("{} bytes where its header says {}", bytes.size(), sizeof h + h.inputBytes + h.tileBytes);
    return std::nullopt;
  }
  if (bytes.substr(sizeof h, h.inputBytes) != key.inputs) {
    problem = "built from other inputs than this scene's";
    return std::nullopt;
  }
  const std::string_view tile = bytes.substr(sizeof h + h.inputBytes);
  if (Fnv1a64(tile) != h.tileHash) {
    problem = "damaged (its checksum does not match)";
    return std::nullopt;
  }
  return std::vector<unsigned char>(tile.begin(), tile.end());
}

WriteOutcome NavMeshCache::Write(const Key& key, std::span<const unsigned char> tile) const {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kFormatVersion;
  h.inputBytes = static_cast<std::uint32_t>(key.inputs.size());
  h.tileBytes = tile.size();
  h.tileHash = Fnv1a64(AsText(tile));
  std::string out;
  out.reserve(sizeof h + key.inputs.size() + tile.size());
  Put(out, h);
  out.append(key.inputs);
  out.append(AsText(tile));
  return WriteFileAtomically(FileFor(key), out);
}

}  // namespace engine
