// Prefs: typed values in memory, saved as a JSON object ({"Key": {"int": 5}, ...}) through a
// temporary file that is synced and renamed over the old one, so a crash leaves either file
// whole. Corrupt files are moved aside, never overwritten. Uses nlohmann-json and POSIX I/O.
#include "platform/engine/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::size_t kMaxProblemsShown = 3;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Reads the whole file; an empty optional with `reason` set when it cannot.
std::optional<std::string> ReadAll(const fs::path& file, std::string& reason) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = ErrnoText(errno);
    return std::nullopt;
  }
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = ErrnoText(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// What a JSON value is, short enough for a log line (string contents are left out).
std::string Describe(const json& v) {
  if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
  if (v.is_string()) return "a string";
  if (v.is_array()) return "an array";
  return "an object";
}

// One stored entry: {"int": n}, {"float": x} or {"string": s}. Empty with `problem` set when
// the entry has another shape.
std::optional<std::variant<int, float, std::string>> DecodeEntry(const json& entry, std::string& problem) {
  if (!entry.is_object() || entry.size() != 1) {
    problem = fmt::format("expected {{\"int\"|\"float\"|\"string\": value}}, found {}",
                          entry.is_object() ? fmt::format("an object with {} members", entry.size()) : Describe(entry));
    return std::nullopt;
  }
  const auto& type = entry.begin().key();
  const json& v = entry.begin().value();
  if (type == "int") {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
      auto i = v.get<std::int64_t>();
      if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
    } else {
      problem = fmt::format("int value must be a whole number, found {}", Describe(v));
      return std::nullopt;
    }
    problem = fmt::format("int value {} is outside the 32-bit range", v.dump());
    return std::nullopt;
  }
  if (type == "float") {
    if (v.is_number()) {
      double d = v.get<double>();
      if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return static_cast<float>(d);
      problem = fmt::format("float value {} is outside the float range", v.dump());
      return std::nullopt;
    }
    // JSON has no infinities or NaN; Save writes them as these words.
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      if (s == "inf") return HUGE_VALF;
      if (s == "-inf") return -HUGE_VALF;
      if (s == "nan") return std::nanf("");
    }
    problem = fmt::format("float value must be a number, found {}", Describe(v));
    return std::nullopt;
  }
  if (type == "string") {
    if (v.is_string()) return v.get<std::string>();
    problem = fmt::format("string value must be a string, found {}", Describe(v));
    return std::nullopt;
  }
  problem = fmt::format("unknown type {}", json(type).dump());
  return std::nullopt;
}

json EncodeFloat(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // A float widened to double prints in shortest round-trip form and reads back bit-exact.
  return static_cast<double>(f);
}

// Writes `text` to `file` atomically. Returns an empty string on success, else the reason.
// `note` gets a remark that does not make the save fail (the folder could not be synced).
std::string WriteAtomically(const fs::path& file, const std::string& text, std::string& note) {
  fs::path dir = file.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fmt::format("cannot create folder {}: {}", dir.string(), ec.message());
  }
  fs::path tmp = file;
  tmp += ".tmp";
  // O_NOFOLLOW: a link planted at the temporary name must not redirect the write elsewhere.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fmt::format("cannot create {}: {}", tmp.string(), ErrnoText(errno));
  auto fail = [&](const char* what, int err, bool open) {
    if (open) ::close(fd);
    ::unlink(tmp.c_str());
    return fmt::format("{} {}: {}", what, tmp.string(), ErrnoText(err));
  };
  std::size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno, true);
    }
    off += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("cannot sync", errno, true);
  if (::close(fd) != 0) return fail("cannot close", errno, false);
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    return fail("cannot rename over the file:", errno, false);
  }
  // Syncing the folder makes the rename itself survive a power cut.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0 || ::fsync(dfd) != 0) {
    if (errno != EINVAL) note = fmt::format("could not sync folder: {}", ErrnoText(errno));
  }
  if (dfd >= 0) ::close(dfd);
  return {};
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

void Prefs::Load() {
  values_.clear();
  dirty_ = false;
  setAsidePending_ = false;
  if (file_.empty()) return;

  std::error_code ec;
  auto status = fs::status(file_, ec);
  if (status.type() == fs::file_type::not_found) return;
  std::string reason;
  std::optional<std::string> text;
  if (ec) {
    reason = ec.message();
  } else if (!fs::is_regular_file(status)) {
    reason = "not a regular file";
  } else {
    text = ReadAll(file_, reason);
  }
  if (!text) {
    // Unreadable is not corrupt: leave the file where it is for the player to fix.
    log_.Warning(fmt::format("prefs: {}: cannot read: {}; starting with defaults", file_.string(), reason));
    return;
  }

  json doc;
  try {
    doc = json::parse(*text);
  } catch (const json::parse_error& e) {
    SetAside(fmt::format("not valid JSON at byte {}", e.byte), 0);
    return;
  } catch (const json::exception& e) {
    SetAside(fmt::format("not valid JSON ({})", e.what()), 0);
    return;
  }
  if (!doc.is_object()) {
    SetAside(fmt::format("expected a JSON object at the top, found {}", Describe(doc)), 0);
    return;
  }

  std::vector<std::string> problems;
  for (const auto& [key, entry] : doc.items()) {
    std::string problem;
    if (auto value = DecodeEntry(entry, problem)) {
      values_[key] = std::move(*value);
    } else {
      problems.push_back(fmt::format("entry {}: {}", json(key).dump(), problem));
    }
  }
  if (problems.empty()) return;
  std::string summary;
  for (std::size_t i = 0; i < problems.size() && i < kMaxProblemsShown; ++i) {
    if (i) summary += "; ";
    summary += problems[i];
  }
  if (problems.size() > kMaxProblemsShown) {
    summary += fmt::format("; and {} more", problems.size() - kMaxProblemsShown);
  }
  SetAside(summary, values_.size());
  // The good entries now live only in memory; the next save writes them to a fresh file.
  dirty_ = !values_.empty();
}

bool Prefs::MoveAside(std::string& reason) {
  fs::path aside = file_;
  aside += ".corrupt";
  if (::rename(file_.c_str(), aside.c_str()) == 0 || errno == ENOENT) return true;
  reason = ErrnoText(errno);
  return false;
}

void Prefs::SetAside(const std::string& problem, std::size_t kept) {
  fs::path aside = file_;
  aside += ".corrupt";
  std::string outcome = kept ? fmt::format("keeping {} valid entries", kept) : std::string("starting with defaults");
  std::string reason;
  if (MoveAside(reason)) {
    log_.Warning(fmt::format("prefs: {}: {}; moved aside to {}, {}", file_.string(), problem, aside.string(), outcome));
    return;
  }
  // Saving would overwrite the only copy; Save tries the move again and refuses until it works.
  setAsidePending_ = true;
  log_.Warning(fmt::format("prefs: {}: {}; could not move it aside to {} ({}), {}", file_.string(), problem,
                           aside.string(), reason, outcome));
}

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

void Prefs::Set(const std::string& key, Value value) {
  values_[key] = std::move(value);
  dirty_ = true;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void Prefs::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

bool Prefs::Save() {
  if (file_.empty()) return true;
  if (setAsidePending_) {
    std::string reason;
    if (!MoveAside(reason)) {
      log_.Error(
          fmt::format("prefs: cannot save {}: the corrupt file there could not be moved "
                      "aside ({}) and would be lost",
                      file_.string(), reason));
      return false;
    }
    setAsidePending_ = false;
  }

  json doc = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      doc[key] = {{"float", EncodeFloat(*f)}};
    } else {
      doc[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  // Strings that are not UTF-8 cannot be written as JSON; their bad bytes become U+FFFD.
  std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);
  text += '\n';

  std::string note;
  std::string error = WriteAtomically(file_, text, note);
  if (!error.empty()) {
    log_.Error(fmt::format("prefs: cannot save {}: {}", file_.string(), error));
    return false;
  }
  if (!note.empty()) log_.Warning(fmt::format("prefs: saved {} but {}", file_.string(), note));
  dirty_ = false;
  return true;
}

}  // namespace engine
