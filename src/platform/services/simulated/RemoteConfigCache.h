#pragma once
// RemoteConfigCache: the last good remote configuration document, kept in the data folder
// ("remote-config.json") so a start without an answer still has the switches it had. Only a
// document that passed its checks is stored, by an atomic replace, so a failed fetch never
// touches a good cache. A cache that cannot be read or no longer passes the checks counts as
// none and is left where it is for inspection, until the next good document replaces it.
// Safe from any thread (each call reads or replaces the file as a whole).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/simulated/RemoteConfigDocument.h"

namespace services {

class RemoteConfigCache {
 public:
  static constexpr const char* kFileName = "remote-config.json";

  /// @brief Empty `dataDir`: nothing is kept.
  RemoteConfigCache(const std::filesystem::path& dataDir, std::size_t maxBytes);

  struct Loaded {
    RemoteConfigDocumentCheck document;
    bool missing = false;  // no file: not worth a warning
  };
  /// @brief The cached values, or why there are none.
  [[nodiscard]] Loaded Load(const std::vector<RemoteConfigKey>& keys) const;
  /// @brief Replaces the cache with `document` (already checked); "" or what failed.
  [[nodiscard]] std::string Store(std::string_view document) const;
  [[nodiscard]] const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::size_t maxBytes_;
};

}  // namespace services
