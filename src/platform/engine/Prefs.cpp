// Prefs: typed values in memory, saved as a JSON object ({"Key": {"int": 5}, ...}) with an
// atomic write, so a crash or a second game saving at once leaves one whole file. Corrupt files
// are moved aside and every copy kept; a file that cannot be read is never saved over. Uses
// nlohmann-json and POSIX I/O.
#include "platform/engine/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/engine/AtomicWrite.h"
#include "platform/engine/FileRead.h"
#include "platform/engine/JsonText.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::size_t kMaxProblemsShown = 3;

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

fs::path WithSuffix(fs::path file, std::string_view suffix) {
  file += suffix;
  return file;
}

// One stored entry: {"int": n}, {"float": x} or {"string": s}. Empty with `problem` set when
// the entry has another shape.
std::optional<std::variant<int, float, std::string>> DecodeEntry(const json& entry, std::string& problem) {
  if (!entry.is_object() || entry.size() != 1) {
    problem =
        fmt::format("expected {{\"int\"|\"float\"|\"string\": value}}, found {}",
                    entry.is_object() ? fmt::format("an object with {} members", entry.size()) : JsonFound(entry));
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
      problem = fmt::format("int value must be a whole number, found {}", JsonFound(v));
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
    problem = fmt::format("float value must be a number, found {}", JsonFound(v));
    return std::nullopt;
  }
  if (type == "string") {
    if (v.is_string()) return v.get<std::string>();
    problem = fmt::format("string value must be a string, found {}", JsonFound(v));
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

// "<aside>-20240601T120000Z": named by when the copy was last written (UTC).
fs::path Stamped(const fs::path& aside, std::time_t written) {
  std::tm utc{};
  ::gmtime_r(&written, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "-%Y%m%dT%H%M%SZ", &utc);
  fs::path name = aside;
  name += stamp;
  return name;
}

// Renames without replacing what is at `to`; 0 or the errno.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link refuses to replace too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

void Prefs::Load() {
  values_.clear();
  dirty_ = false;
  setAsidePending_ = false;
  unreadable_ = false;
  if (file_.empty()) return;

  FileBytes read = ReadFileCapped(file_, kMaxFileBytes);
  if (read.failure == ReadFailure::Missing) return;
  if (!read.ok()) {
    // Unreadable is not corrupt: it may hold the player's progress, so it stays where it is for
    // the player to fix and no save replaces it.
    unreadable_ = true;
    log_.Warning(fmt::format("prefs: {}: cannot read: {}; starting with defaults, and it will not be saved over",
                             file_.string(), read.error));
    return;
  }

  json doc;
  JsonProblem bad;
  if (!ParseJson(read.bytes, doc, bad)) {
    if (bad.syntax)
      SetAside(fmt::format("not valid JSON at byte {}", bad.byte), 0);
    else
      SetAside(bad.path.empty() ? bad.what : fmt::format("{}: {}", bad.path, bad.what), 0);
    return;
  }
  if (!doc.is_object()) {
    SetAside(fmt::format("expected a JSON object at the top, found {}", JsonFound(doc)), 0);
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

bool Prefs::MoveAside(std::string& reason, fs::path& earlier) {
  const fs::path aside = WithSuffix(file_, ".corrupt");
  earlier.clear();
  for (int attempt = 0; attempt < 3; ++attempt) {
    // A copy set aside before keeps a name of its own.
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) {
      const fs::path stamped = Stamped(aside, st.st_mtime);
      int err = EEXIST;
      for (int n = 1; err == EEXIST && n <= 1000; ++n) {
        earlier = n == 1 ? stamped : WithSuffix(stamped, fmt::format("-{}", n));
        err = RenameNoReplace(aside, earlier);
      }
      if (err == ENOENT) earlier.clear();  // gone meanwhile: nothing to keep
      if (err != 0 && err != ENOENT) {
        reason = fmt::format("the copy set aside before could not be renamed: {}", ErrnoText(err));
        return false;
      }
    }
    const int err = RenameNoReplace(file_, aside);
    if (err == 0 || err == ENOENT) return true;
    if (err != EEXIST) {
      reason = ErrnoText(err);
      return false;
    }
    // Another copy landed there meanwhile: make room again.
  }
  reason = fmt::format("{} keeps reappearing", aside.string());
  return false;
}

void Prefs::SetAside(const std::string& problem, std::size_t kept) {
  const fs::path aside = WithSuffix(file_, ".corrupt");
  std::string outcome = kept ? fmt::format("keeping {} valid entries", kept) : std::string("starting with defaults");
  std::string reason;
  fs::path earlier;
  if (MoveAside(reason, earlier)) {
    std::string also =
        earlier.empty() ? std::string() : fmt::format(" (the copy set aside before is kept as {})", earlier.string());
    log_.Warning(
        fmt::format("prefs: {}: {}; moved aside to {}{}, {}", file_.string(), problem, aside.string(), also, outcome));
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
  if (unreadable_) {
    // Once the player has moved it away there is nothing left to lose.
    std::error_code ec;
    if (fs::symlink_status(file_, ec).type() != fs::file_type::not_found) {
      log_.Error(
          fmt::format("prefs: cannot save {}: the file there could not be read and would be lost", file_.string()));
      return false;
    }
    unreadable_ = false;
  }
  if (setAsidePending_) {
    std::string reason;
    fs::path earlier;
    if (!MoveAside(reason, earlier)) {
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

  // A file the next start would refuse to read must not replace one it can.
  if (text.size() > kMaxFileBytes) {
    log_.Error(fmt::format("prefs: cannot save {}: the store takes {} bytes, {}", file_.string(), text.size(),
                           TooLargeText(kMaxFileBytes)));
    return false;
  }

  WriteOutcome written = WriteFileAtomically(file_, text);
  if (!written.ok()) {
    log_.Error(fmt::format("prefs: cannot save {}: {}", file_.string(), written.error));
    return false;
  }
  if (!written.warning.empty()) log_.Warning(fmt::format("prefs: saved {} but {}", file_.string(), written.warning));
  dirty_ = false;
  return true;
}

}  // namespace engine
