// Checking a remote configuration document against the key table. Depends on the engine's
// JSON reader (depth limit, numbers a double can hold) and nlohmann-json.
#include "platform/services/simulated/RemoteConfigDocument.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonText.h"

namespace services {

namespace {

using Json = nlohmann::json;

// Float takes whole numbers too and compares as a double, before any narrowing: 3 and -2.5 fit,
// 1e39 does not. A boolean is not a number to nlohmann-json, so true fails as a Float.
bool Fits(RemoteConfigValueType type, const Json& v) {
  switch (type) {
    case RemoteConfigValueType::Bool: return v.is_boolean();
    case RemoteConfigValueType::Float:
      return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
    case RemoteConfigValueType::String: return v.is_string();
  }
  return false;
}

// A name from the document, quoted and escaped so a message stays one readable line.
std::string Quoted(const std::string& name) { return Json(name).dump(-1, ' ', false, Json::error_handler_t::replace); }

// A number is shown by its value because its kind alone would not explain why it was too large for
// a float.
std::string Found(const Json& v) { return v.is_number() ? v.dump() : engine::JsonKind(v); }

}  // namespace

// Checks run from the outside in: empty text, syntax, the top-level type, flatness, then the known
// keys. The first failure returns without values, so a caller never gets part of a document.
RemoteConfigDocumentCheck ReadRemoteConfigDocument(std::string_view text, const std::vector<RemoteConfigKey>& keys) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {std::nullopt, "the document is empty"};
  Json doc;
  engine::JsonProblem bad;
  if (!engine::ParseJson(text, doc, bad)) {
    if (bad.syntax) return {std::nullopt, "not valid JSON: " + bad.what};
    return {std::nullopt, bad.path.empty() ? bad.what : bad.path + ": " + bad.what};
  }
  if (!doc.is_object()) return {std::nullopt, "expected an object at the top, found " + engine::JsonKind(doc)};

  RemoteConfigValues values;
  for (const auto& [name, v] : doc.items()) {
    if (v.is_object() || v.is_array())
      return {std::nullopt, fmt::format("{} holds {}: the document must be a flat object", Quoted(name), engine::JsonKind(v))};
    // A null matches none of these branches and leaves no entry.
    if (v.is_boolean())
      values.emplace(name, v.get<bool>());
    else if (v.is_number())
      values.emplace(name, v.get<double>());
    else if (v.is_string())
      values.emplace(name, v.get<std::string>());
  }
  // Known keys that are absent are accepted, and the caller sees them as missing from the values.
  // Names outside the table are not type-checked but stay in the result.
  for (const auto& key : keys) {
    auto it = doc.find(key.name);
    if (it == doc.end() || Fits(key.type, *it)) continue;
    // Separates a number out of range from a value of the wrong type, which would otherwise read
    // "expected a number, found a number".
    const bool number = key.type == RemoteConfigValueType::Float && it->is_number();
    return {std::nullopt, fmt::format("'{}': expected {}, found {}", key.name,
                                      number ? "a number that fits a float" : RemoteConfigValueTypeText(key.type),
                                      Found(*it))};
  }
  return {std::move(values), {}};
}

}  // namespace services
