#pragma once
// Replacing a file so that a crash, a power cut or a second writer leaves the old file or the
// new one, never a torn or mixed one (prefs, cached remote documents).

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// @brief How a write went: `error` says what failed, naming the path; a `warning` means the
/// bytes are written but the folder could not be synced.
struct WriteOutcome {
  std::string error;
  std::string warning;
  [[nodiscard]] bool ok() const { return error.empty(); }
};

/// @brief Replaces `file` with `bytes`, creating its folder when missing. Writers of one file
/// take turns under a lock on "<file>.lock" beside it (waiting up to 10 s), and each writes a
/// temporary of its own ("<file>.tmp-..."), created exclusively and never through a link,
/// synced, renamed over `file`, then the folder synced. Temporaries left by a writer that died
/// are removed. On error the old file is untouched.
[[nodiscard]] WriteOutcome WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
