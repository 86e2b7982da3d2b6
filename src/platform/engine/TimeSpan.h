#pragma once
// TimeSpan: a signed length of time in microseconds, for date arithmetic (lifetimes, interval
// gates). Plain value; doubles in and out for seconds.

#include <cmath>
#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  [[nodiscard]] static constexpr TimeSpan FromMicroseconds(std::int64_t us) { return TimeSpan(us); }
  [[nodiscard]] static TimeSpan FromSeconds(double s) { return TimeSpan(std::llround(s * 1e6)); }
  [[nodiscard]] static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  [[nodiscard]] static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }

  [[nodiscard]] constexpr std::int64_t Microseconds() const { return us_; }
  [[nodiscard]] constexpr double TotalSeconds() const { return static_cast<double>(us_) / 1e6; }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(us_ + o.us_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(us_ - o.us_); }
  constexpr TimeSpan operator-() const { return TimeSpan(-us_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  constexpr explicit TimeSpan(std::int64_t us) : us_(us) {}
  std::int64_t us_ = 0;
};

}  // namespace engine
