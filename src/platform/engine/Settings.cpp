// Build settings: a JSON document (nlohmann-json) kept whole and read by dotted keys. Every
// problem names the file and the key, so a typo in a settings file is found at once.
#include "platform/engine/Settings.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/engine/FileRead.h"
#include "platform/engine/JsonText.h"

namespace engine {

using Json = nlohmann::json;

struct Settings::Doc {
  Json root = Json::object();
};

namespace {

std::vector<std::string_view> SplitKey(std::string_view key) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = key.find('.', start);
    parts.push_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// A part of a key that indexes an array ("adapters.0.ready"): decimal digits only.
std::optional<std::size_t> IndexOf(std::string_view part) {
  if (part.empty() || part.size() > 9) return std::nullopt;
  std::size_t n = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

// The value at a dotted key; null when some part is missing. A number part indexes an array.
// `blocked` names the part that is neither an object nor an array when the path runs into a
// plain value.
const Json* Lookup(const Json& root, std::string_view key, std::string& blocked) {
  const Json* at = &root;
  std::string walked;
  for (std::string_view part : SplitKey(key)) {
    if (at->is_array()) {
      const auto index = IndexOf(part);
      if (!index || *index >= at->size()) return nullptr;
      at = &(*at)[*index];
    } else if (at->is_object()) {
      auto it = at->find(std::string(part));
      if (it == at->end()) return nullptr;
      at = &*it;
    } else {
      blocked = walked;
      return nullptr;
    }
    walked += walked.empty() ? std::string(part) : "." + std::string(part);
  }
  return at;
}

}  // namespace

Settings::Settings(Log& log) : log_(log), doc_(std::make_unique<Doc>()) {}
Settings::~Settings() = default;

bool Settings::Load(const std::filesystem::path& file) {
  FileBytes read = ReadFileCapped(file, kMaxFileBytes);
  if (!read.ok()) {
    Clear();
    const bool tooLarge = read.failure == ReadFailure::TooLarge;
    log_.Error(fmt::format("settings: {}: cannot be read{}", file.string(), tooLarge ? ": " + read.error : ""));
    return false;
  }
  return LoadText(read.bytes, file.string());
}

bool Settings::LoadText(const std::string& text, const std::string& fileName) {
  Clear();
  Json doc;
  JsonProblem bad;
  if (!ParseJson(text, doc, bad)) {
    if (bad.syntax)
      log_.Error(fmt::format("settings: {}: not valid JSON: {}", fileName, bad.what));
    else if (bad.path.empty())
      log_.Error(fmt::format("settings: {}: {}", fileName, bad.what));
    else
      log_.Error(fmt::format("settings: {}: {}: {}", fileName, bad.path, bad.what));
    return false;
  }
  if (!doc.is_object()) {
    log_.Error(fmt::format("settings: {}: expected an object at the top, found {}", fileName, JsonKind(doc)));
    return false;
  }
  doc_->root = std::move(doc);
  file_ = fileName;
  return true;
}

void Settings::Clear() {
  doc_->root = Json::object();
  file_.clear();
}

void Settings::WrongType(std::string_view key, std::string_view expected, std::string_view found) const {
  log_.Error(fmt::format("settings: {}: {}: expected {}, found {}", file_.empty() ? "(no file)" : file_, key, expected,
                         found));
}

bool Settings::Has(std::string_view key) const {
  std::string blocked;
  return Lookup(doc_->root, key, blocked) != nullptr;
}

bool Settings::IsNumber(std::string_view key) const {
  std::string blocked;
  const Json* v = Lookup(doc_->root, key, blocked);
  return v && v->is_number();
}

// The value at `key` converted by `convert`, or `def`: when the key is missing (quietly), when
// a plain value stands where the key needs an object, or when `convert` finds the wrong type
// (both logged, naming the file and the key).
template <class T, class Convert>
T Settings::Read(std::string_view key, T def, Convert convert) const {
  std::string blocked;
  const Json* v = Lookup(doc_->root, key, blocked);
  if (!blocked.empty()) {
    WrongType(blocked, "an object", "a plain value");
    return def;
  }
  if (!v) return def;
  std::optional<T> value = convert(*v);
  return value ? std::move(*value) : def;
}

std::size_t Settings::Count(std::string_view key) const {
  return Read<std::size_t>(key, 0, [&](const Json& v) -> std::optional<std::size_t> {
    if (v.is_array()) return v.size();
    WrongType(key, "an array", JsonKind(v));
    return std::nullopt;
  });
}

std::string Settings::GetString(std::string_view key, const std::string& def) const {
  return Read<std::string>(key, def, [&](const Json& v) -> std::optional<std::string> {
    if (v.is_string()) return v.get<std::string>();
    WrongType(key, "a string", JsonKind(v));
    return std::nullopt;
  });
}

int Settings::GetInt(std::string_view key, int def) const {
  return Read<int>(key, def, [&](const Json& v) -> std::optional<int> {
    if (!v.is_number()) {
      WrongType(key, "an integer", JsonKind(v));
      return std::nullopt;
    }
    const double d = v.get<double>();
    const bool fits = std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
    if (!fits) {
      WrongType(key, "an integer within 32 bits", v.dump());
      return std::nullopt;
    }
    return static_cast<int>(d);
  });
}

float Settings::GetFloat(std::string_view key, float def) const {
  return Read<float>(key, def, [&](const Json& v) -> std::optional<float> {
    if (v.is_number() && std::isfinite(static_cast<float>(v.get<double>()))) return static_cast<float>(v.get<double>());
    WrongType(key, "a number that fits a float", v.is_number() ? v.dump() : JsonKind(v));
    return std::nullopt;
  });
}

double Settings::GetDouble(std::string_view key, double def) const {
  return Read<double>(key, def, [&](const Json& v) -> std::optional<double> {
    if (v.is_number() && std::isfinite(v.get<double>())) return v.get<double>();
    WrongType(key, "a finite number", v.is_number() ? v.dump() : JsonKind(v));
    return std::nullopt;
  });
}

bool Settings::GetBool(std::string_view key, bool def) const {
  return Read<bool>(key, def, [&](const Json& v) -> std::optional<bool> {
    if (v.is_boolean()) return v.get<bool>();
    WrongType(key, "a boolean", JsonKind(v));
    return std::nullopt;
  });
}

namespace {
// The slot for a dotted key: an index part picks an existing array element; other plain values
// on the way are replaced by objects.
Json& Slot(Json& root, std::string_view key) {
  Json* at = &root;
  for (std::string_view part : SplitKey(key)) {
    if (at->is_array()) {
      const auto index = IndexOf(part);
      if (index && *index < at->size()) {
        at = &(*at)[*index];
        continue;
      }
    }
    if (!at->is_object()) *at = Json::object();
    at = &(*at)[std::string(part)];
  }
  return *at;
}
}  // namespace

void Settings::SetString(std::string_view key, std::string value) { Slot(doc_->root, key) = std::move(value); }
void Settings::SetInt(std::string_view key, int value) { Slot(doc_->root, key) = value; }
void Settings::SetFloat(std::string_view key, float value) { Slot(doc_->root, key) = value; }
void Settings::SetDouble(std::string_view key, double value) { Slot(doc_->root, key) = value; }
void Settings::SetBool(std::string_view key, bool value) { Slot(doc_->root, key) = value; }

}  // namespace engine
