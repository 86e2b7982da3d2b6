#pragma once
// Random: seeded numbers that come out the same on every platform and standard library
// (xoshiro256** seeded through splitmix64, with its own unbiased mappings).

#include <array>
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }
  /// @brief Restarts the sequence; the same seed always gives the same numbers.
  void Seed(std::uint64_t seed);

  /// @brief Uniform in [minInclusive, maxExclusive); returns minInclusive when max <= min.
  [[nodiscard]] int Range(int minInclusive, int maxExclusive);
  /// @brief Uniform in [minInclusive, maxInclusive]; returns minInclusive when max <= min.
  [[nodiscard]] float Range(float minInclusive, float maxInclusive);
  /// @brief Uniform in [0, 1], both ends included.
  [[nodiscard]] float Value();

  /// @brief The raw 64-bit output the mappings are built on.
  [[nodiscard]] std::uint64_t NextBits();

 private:
  [[nodiscard]] std::uint64_t Below(std::uint64_t bound);  // uniform in [0, bound), bound > 0

  std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine
