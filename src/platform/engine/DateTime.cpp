// Calendar arithmetic for DateTime on the standard library's civil calendar.
#include "platform/engine/DateTime.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {

namespace {
using std::chrono::days;
using std::chrono::sys_days;

// A DateTime counts microseconds from 0001-01-01, while the standard calendar counts days from
// 1970-01-01. EpochDays bridges the two: FromCivil and FromSystem add it on the way in, ToSystem
// and ToIso subtract it on the way out. ParseIso checks only the layout of the text and leaves the
// value ranges to FromCivil.
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days from 0001-01-01 to 1970-01-01.
std::int64_t EpochDays() {
  // Year 1 lies before 1970, so its day count is negative and the minus sign turns it into 719162.
  static const std::int64_t d =
      -sys_days{std::chrono::year{1} / std::chrono::January / 1}.time_since_epoch().count();
  return d;
}

// Digits are checked first because from_chars alone would take "-1" as a number and stop quietly
// after the 1 in "1x".
bool ReadInt(std::string_view text, std::size_t at, std::size_t width, int& out) {
  if (at + width > text.size()) return false;
  for (std::size_t i = at; i < at + width; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return std::from_chars(text.data() + at, text.data() + at + width, out).ec == std::errc{};
}
}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // Days were only checked against 31 so far; this refuses 31 April, or 29 February in a year such
  // as 2025.
  if (!ymd.ok()) return std::nullopt;
  const std::int64_t d = sys_days{ymd}.time_since_epoch().count() + EpochDays();
  return DateTime(d * kMicrosPerDay + (hour * 3600LL + minute * 60LL + second) * kMicrosPerSecond);
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  // The size test must come first, as it keeps the indexes below in bounds. Text with fractional
  // seconds is refused here.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadInt(text, 0, 4, y) || !ReadInt(text, 5, 2, mo) || !ReadInt(text, 8, 2, d) || !ReadInt(text, 11, 2, h) ||
      !ReadInt(text, 14, 2, mi) || !ReadInt(text, 17, 2, s))
    return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

DateTime DateTime::FromSystem(std::chrono::system_clock::time_point t) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
  return DateTime(us + EpochDays() * kMicrosPerDay);
}

std::chrono::system_clock::time_point DateTime::ToSystem() const {
  return std::chrono::system_clock::time_point{
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::microseconds{us_ - EpochDays() * kMicrosPerDay})};
}

std::string DateTime::ToIso() const {
  const std::int64_t dayCount = us_ / kMicrosPerDay;
  // Time of day in microseconds: 3'661'000'005 gives 3661 whole seconds and is written as
  // 01:01:01.000005.
  const std::int64_t rest = us_ % kMicrosPerDay;
  const std::chrono::year_month_day ymd{sys_days{days{dayCount - EpochDays()}}};
  const std::int64_t secs = rest / kMicrosPerSecond;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), secs / 3600,
                     (secs / 60) % 60, secs % 60, rest % kMicrosPerSecond);
}

}  // namespace engine
