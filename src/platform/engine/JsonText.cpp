// JSON parsing for outside files: nlohmann-json's event parser feeding a small document
// builder that tracks where it is, so a number beyond a double or nesting past the limit is
// reported with its JSON path instead of escaping as an exception or exhausting memory.
#include "platform/engine/JsonText.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace engine {

namespace {

// One step of a JSON path: a key, or an index when `key` is null.
struct Step {
  const std::string* key = nullptr;
  std::size_t index = 0;
};

std::string PathText(const std::vector<Step>& steps, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) {
    if (steps[i].key) {
      if (i > from) text += '.';
      text += *steps[i].key;
    } else {
      text += fmt::format("[{}]", steps[i].index);
    }
  }
  return text;
}

// Long paths (only nesting near the limit makes them) keep their two ends.
std::string PathText(const std::vector<Step>& steps) {
  constexpr std::size_t kEnd = 6;
  if (steps.size() <= 2 * kEnd) return PathText(steps, 0, steps.size());
  return PathText(steps, 0, kEnd) + " ... " + PathText(steps, steps.size() - kEnd, steps.size());
}

// Builds the document from the parser's events, like the library's own builder, and knows the
// path of the value being read at every moment.
template <class J>
class Builder {
 public:
  Builder(J& root, JsonProblem& problem) : root_(root), problem_(problem) {}

  bool null() { return Put(J(nullptr)); }
  bool boolean(bool v) { return Put(J(v)); }
  bool number_integer(typename J::number_integer_t v) { return Put(J(v)); }
  bool number_unsigned(typename J::number_unsigned_t v) { return Put(J(v)); }
  bool number_float(typename J::number_float_t v, const typename J::string_t& /*token*/) { return Put(J(v)); }
  bool string(typename J::string_t& v) { return Put(J(std::move(v))); }
  bool binary(typename J::binary_t& /*v*/) { return Fail("expected JSON text, found binary data"); }

  bool start_object(std::size_t /*elements*/) { return Open(J::object()); }
  bool start_array(std::size_t /*elements*/) { return Open(J::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(typename J::string_t& k) {
    Frame& top = stack_.back();
    slot_ = &(*top.container)[k];
    top.key = std::move(k);
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& e) {
    if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
      problem_.syntax = true;
      problem_.what = JsonErrorText(e);
      problem_.byte = syntax->byte;
      return false;
    }
    // The parser reads a number too large for a double as infinity and stops there.
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&e))
      return Fail("expected a number that fits a double, found " + token);
    problem_.syntax = true;
    problem_.what = JsonErrorText(e);
    problem_.byte = position;
    return false;
  }

 private:
  struct Frame {
    J* container;
    std::string key;  // objects: the key being read
  };

  // Where the next value goes: the top, the end of the open array, or the open object's key.
  J* Place(J&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    J& top = *stack_.back().container;
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }

  bool Put(J&& v) {
    Place(std::move(v));
    return true;
  }

  bool Open(J&& container) {
    if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
      return Fail(fmt::format("nested deeper than the limit of {} levels", kMaxJsonDepth));
    stack_.push_back({Place(std::move(container)), {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  // A problem at the value about to be read: its path runs through every open container.
  bool Fail(std::string what) {
    std::vector<Step> steps;
    steps.reserve(stack_.size());
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const J& c = *stack_[i].container;
      if (c.is_array()) {
        // Below the top the element being read is the last one; at the top it is the next.
        std::size_t n = c.size();
        steps.push_back({nullptr, i + 1 == stack_.size() ? n : n - 1});
      } else {
        steps.push_back({&stack_[i].key, 0});
      }
    }
    problem_.syntax = false;
    problem_.path = PathText(steps);
    problem_.what = std::move(what);
    return false;
  }

  J& root_;
  JsonProblem& problem_;
  std::vector<Frame> stack_;
  J* slot_ = nullptr;
};

template <class J>
bool Parse(std::string_view text, J& doc, JsonProblem& problem) {
  J root;
  Builder<J> builder(root, problem);
  if (!J::sax_parse(text.data(), text.data() + text.size(), &builder)) return false;
  doc = std::move(root);
  return true;
}

std::string Kind(nlohmann::json::value_t type) {
  using T = nlohmann::json::value_t;
  switch (type) {
    case T::null:
      return "null";
    case T::boolean:
      return "a boolean";
    case T::number_integer:
    case T::number_unsigned:
    case T::number_float:
      return "a number";
    case T::string:
      return "a string";
    case T::array:
      return "an array";
    case T::object:
      return "an object";
    default:
      return "an unusable value";
  }
}

}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& doc, JsonProblem& problem) { return Parse(text, doc, problem); }
bool ParseJson(std::string_view text, nlohmann::ordered_json& doc, JsonProblem& problem) {
  return Parse(text, doc, problem);
}

std::string JsonErrorText(const std::exception& e) {
  std::string msg = e.what();
  if (auto close = msg.find("] "); msg.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    msg = msg.substr(close + 2);
  return msg;
}

std::string JsonKind(const nlohmann::json& v) { return Kind(v.type()); }
std::string JsonKind(const nlohmann::ordered_json& v) { return Kind(v.type()); }

std::string JsonFound(const nlohmann::json& v) {
  if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
  return JsonKind(v);
}

}  // namespace engine
