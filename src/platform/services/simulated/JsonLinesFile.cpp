// Append-only JSON-lines record files of the analytics and attribution stand-ins. Depends on
// nlohmann-json (writing with bad UTF-8 replaced) and POSIX files.
#include "platform/services/simulated/JsonLinesFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

namespace services {

std::string JsonLineOf(std::string_view event, const std::vector<JsonLineParam>& params) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = std::string(event);
  auto& list = line["params"] = nlohmann::ordered_json::array();
  for (const auto& p : params) {
    nlohmann::ordered_json one = nlohmann::ordered_json::object();
    one["name"] = p.name;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          one["kind"] = std::is_same_v<V, std::string> ? "string" : std::is_same_v<V, double> ? "double" : "int";
          one["value"] = v;  // the writer turns NaN and infinities into null
        },
        p.value);
    list.push_back(std::move(one));
  }
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string JsonLinesFile::Open() {
  std::lock_guard lock(mutex_);
  return OpenLocked();
}

std::string JsonLinesFile::OpenLocked() {
  if (path_.empty() || fd_ >= 0) return {};
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) return fmt::format("cannot create the folder of {}: {}", path_.string(), ec.message());
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) return fmt::format("cannot open {}: {}", path_.string(), std::strerror(errno));
  return {};
}

std::string JsonLinesFile::Append(std::string_view event, const std::vector<JsonLineParam>& params) {
  if (path_.empty()) return {};
  const std::string line = JsonLineOf(event, params) + "\n";
  std::lock_guard lock(mutex_);
  if (std::string problem = OpenLocked(); !problem.empty()) return problem;
  // One write per line (O_APPEND puts it at the end as a whole); a short write is finished off.
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fmt::format("cannot write {}: {}", path_.string(), std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace services
