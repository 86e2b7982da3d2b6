#pragma once
// JsonLinesFile: an append-only file of records, one JSON object per line, as the analytics
// and attribution stand-ins keep them (analytics.jsonl, attribution.jsonl in the data folder):
//   {"event": NAME, "params": [{"name": N, "kind": K, "value": V}, ...]}
// Parameters keep the order given. Numbers that are not finite are written as null and text
// that is not valid UTF-8 has the bad bytes replaced (U+FFFD), so every line parses. Each line
// goes out in one write to a file opened for appending, so two games sharing a folder never
// interleave inside a line. Without a path nothing is written. Safe from any thread.

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

struct JsonLineParam {
  std::string name;
  std::variant<std::string, double, long long> value;  // kind "string", "double", "int"
};

/// @brief The line of one record, without the newline.
[[nodiscard]] std::string JsonLineOf(std::string_view event, const std::vector<JsonLineParam>& params);

class JsonLinesFile {
 public:
  /// @brief Empty `path`: records go nowhere.
  explicit JsonLinesFile(std::filesystem::path path);
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  /// @brief Creates the folder and opens the file; "" when ready, else what failed, naming
  /// the path. A failed open is tried again next time.
  std::string Open();
  /// @brief Appends one record (opening the file first when needed); "" or what failed.
  std::string Append(std::string_view event, const std::vector<JsonLineParam>& params);
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::string OpenLocked();

  std::filesystem::path path_;
  std::mutex mutex_;
  int fd_ = -1;
};

}  // namespace services
