#pragma once
// Finished navigation tiles kept in a folder between runs, so a scene whose floors and
// obstacles did not change loads its mesh instead of voxelising it again. A file is named by
// a hash of everything the tile is built from and holds those inputs in full, so a stale or
// colliding file is never taken for the right one; a damaged file is caught by its checksum.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/AtomicWrite.h"
#include "platform/engine/NavMesh.h"

namespace engine {

class NavMeshCache {
 public:
  /// @brief What a tile is built from: the boxes, the settings and the build recipe's identity.
  struct Key {
    std::string inputs;  // the exact bytes compared on load
    std::uint64_t hash = 0;
  };

  /// @brief A cache in `dir`; the folder is made on the first write.
  explicit NavMeshCache(std::filesystem::path dir);

  [[nodiscard]] static Key KeyOf(const std::vector<NavBox>& boxes, const NavBuildSettings& settings);
  /// @brief "<dir>/navmesh-<hash as 16 hex digits>.bin".
  [[nodiscard]] std::filesystem::path FileFor(const Key& key) const;
  /// @brief The tile kept for `key`. Nullopt when there is none; when a file is there but
  /// cannot be used (unreadable, damaged, another format, other inputs) `problem` says why.
  [[nodiscard]] std::optional<std::vector<unsigned char>> Read(const Key& key, std::string& problem) const;
  /// @brief Keeps `tile` for `key`, replacing the file atomically.
  [[nodiscard]] WriteOutcome Write(const Key& key, std::span<const unsigned char> tile) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace engine
