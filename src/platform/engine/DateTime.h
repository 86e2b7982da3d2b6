#pragma once
// DateTime: a calendar date and time to the microsecond, from 0001-01-01 00:00:00 (the
// minimum date, which the game uses to mean "never") to year 9999. Whether a value is UTC or
// local time is the caller's: the Clock hands out both.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/TimeSpan.h"

namespace engine {

class DateTime {
 public:
  /// @brief The minimum date.
  constexpr DateTime() = default;
  [[nodiscard]] static constexpr DateTime MinValue() { return DateTime(); }
  /// @brief From calendar fields; false fields (month 13, 31 February, 25 o'clock) give nothing.
  [[nodiscard]] static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                                         int second = 0);
  /// @brief "YYYY-MM-DDTHH:MM:SS" with an optional "Z"; anything else gives nothing.
  [[nodiscard]] static std::optional<DateTime> ParseIso(std::string_view text);
  [[nodiscard]] static DateTime FromSystem(std::chrono::system_clock::time_point t);

  [[nodiscard]] constexpr bool IsMinValue() const { return us_ == 0; }
  /// @brief "YYYY-MM-DDTHH:MM:SS.ffffff".
  [[nodiscard]] std::string ToIso() const;
  [[nodiscard]] std::chrono::system_clock::time_point ToSystem() const;

  DateTime operator+(TimeSpan d) const { return DateTime(us_ + d.Microseconds()); }
  DateTime operator-(TimeSpan d) const { return DateTime(us_ - d.Microseconds()); }
  TimeSpan operator-(DateTime o) const { return TimeSpan::FromMicroseconds(us_ - o.us_); }
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t us) : us_(us) {}
  std::int64_t us_ = 0;  // since 0001-01-01 00:00:00
};

}  // namespace engine
