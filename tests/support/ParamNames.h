#pragma once
// Readable, stable gtest parameter names.

#include <cmath>
#include <cstdio>
#include <string>

namespace testing_support {

/// @brief A float as a test-name part: 0.25 is "0_25", -1 is "minus1", NaN is "NaN".
inline std::string FloatName(float v) {
  if (std::isnan(v)) return "NaN";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::fabs(v)));
  std::string s = std::signbit(v) && v != 0.f ? "minus" : "";
  for (const char* p = buf; *p; ++p) s += (*p == '.') ? '_' : *p;
  return s;
}

}  // namespace testing_support
