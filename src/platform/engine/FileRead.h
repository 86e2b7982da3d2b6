#pragma once
// Reading a whole outside file (scene, settings, prefs, remote document) with a size cap, so a
// huge or endless file cannot take the game's memory, and a FIFO or device is refused without
// blocking.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class ReadFailure { None, Missing, NotAFile, TooLarge, Unreadable };

/// @brief A file's bytes, or why there are none.
struct FileBytes {
  std::string bytes;
  ReadFailure failure = ReadFailure::None;
  std::string error;  // for messages: "not a regular file", "larger than the limit of 1 MiB", ...
  [[nodiscard]] bool ok() const { return failure == ReadFailure::None; }
};

/// @brief The whole of a regular file of at most `cap` bytes. Checks the size before reading and
/// reads at most cap + 1 bytes, so a file that reports no size (/proc) or grows still stops
/// there. A missing file (or folder on the way) is ReadFailure::Missing.
[[nodiscard]] FileBytes ReadFileCapped(const std::filesystem::path& file, std::size_t cap);

/// @brief "larger than the limit of 16 MiB": how messages state a cap.
[[nodiscard]] std::string TooLargeText(std::size_t cap);

}  // namespace engine
