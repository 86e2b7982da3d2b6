#pragma once
// The window size a benchmark takes on its command line, WIDTHxHEIGHT ("1920x1080").

#include <charconv>
#include <string_view>

namespace bench {

struct WindowSize {
  int width = 1280, height = 720;
};

inline constexpr int kMinWindowSide = 16;
inline constexpr int kMaxWindowSide = 8192;

/// @brief `text` as WIDTHxHEIGHT, each side kMinWindowSide..kMaxWindowSide, nothing else
/// around it; false (and `out` untouched) otherwise.
[[nodiscard]] inline bool ParseWindowSize(std::string_view text, WindowSize& out) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto side = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;  // no sign, no space
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && value >= kMinWindowSide &&
           value <= kMaxWindowSide;
  };
  int w = 0, h = 0;
  if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
  out = {w, h};
  return true;
}

}  // namespace bench
