#pragma once
// JSON text from outside files (scenes, settings, prefs, remote documents) turned into a
// document under the limits every reader shares, and the words messages use for values.
// Engine-internal: game code never sees JSON.

#include <cstddef>
#include <exception>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

/// @brief Deepest nesting of arrays and objects a file may have (the top value is level 1).
/// Real files stay far below it; past it a file is refused while it is parsed, so neither the
/// parse nor a reader's walk over the document grows with a hostile depth.
inline constexpr int kMaxJsonDepth = 256;

/// @brief Why a text did not parse.
struct JsonProblem {
  bool syntax = false;   // not JSON at all: `what` is the parser's message, `byte` where it stopped
  std::string path;      // otherwise the JSON path of the value ("objects[0].speed"; "" at the top)
  std::string what;      // "expected a number that fits a double, found 1e400", ...
  std::size_t byte = 0;  // for syntax problems
};

/// @brief Parses `text` into `doc`. False with `problem` set when the text is not JSON, holds a
/// number a double cannot hold, or nests deeper than kMaxJsonDepth; `doc` is then unchanged.
/// Duplicate keys keep the last value. Never throws for bad text.
[[nodiscard]] bool ParseJson(std::string_view text, nlohmann::json& doc, JsonProblem& problem);
[[nodiscard]] bool ParseJson(std::string_view text, nlohmann::ordered_json& doc, JsonProblem& problem);

/// @brief The library's message without its exception id ("[json.exception.parse_error.101] ").
[[nodiscard]] std::string JsonErrorText(const std::exception& e);

/// @brief What kind of value this is, for "found ..." in messages: "null", "a boolean",
/// "a number", "a string", "an array" or "an object".
[[nodiscard]] std::string JsonKind(const nlohmann::json& v);
[[nodiscard]] std::string JsonKind(const nlohmann::ordered_json& v);

/// @brief Numbers, booleans and null as written; strings, arrays and objects by their kind (their
/// contents can be long or private).
[[nodiscard]] std::string JsonFound(const nlohmann::json& v);

}  // namespace engine
