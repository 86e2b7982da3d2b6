// The remote configuration's cache file. Depends on the engine's capped reader and atomic
// writer (the ones prefs use).
#include "platform/services/simulated/RemoteConfigCache.h"

#include "platform/engine/AtomicWrite.h"
#include "platform/engine/FileRead.h"

namespace services {

RemoteConfigCache::RemoteConfigCache(const std::filesystem::path& dataDir, std::size_t maxBytes)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / kFileName), maxBytes_(maxBytes) {}

RemoteConfigCache::Loaded RemoteConfigCache::Load(const std::vector<RemoteConfigKey>& keys) const {
  if (file_.empty()) return {{std::nullopt, "no data folder"}, true};
  engine::FileBytes read = engine::ReadFileCapped(file_, maxBytes_);
  if (read.failure == engine::ReadFailure::Missing) return {{std::nullopt, "no cache"}, true};
  if (!read.ok()) return {{std::nullopt, read.error}, false};
  return {ReadRemoteConfigDocument(read.bytes, keys), false};
}

std::string RemoteConfigCache::Store(std::string_view document) const {
  if (file_.empty()) return {};
  return engine::WriteFileAtomically(file_, document).error;
}

}  // namespace services
