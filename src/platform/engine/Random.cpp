// Random: xoshiro256** (Blackman and Vigna) with splitmix64 seeding. Integer ranges use
// rejection so every value is equally likely; floats are built from integers and an exact
// fused multiply-add, so results do not depend on the compiler or standard library.
#include "platform/engine/Random.h"

#include <cmath>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr std::uint64_t kValueSteps = std::uint64_t{1} << 24;  // float has a 24-bit mantissa

}  // namespace

void Random::Seed(std::uint64_t seed) {
  // splitmix64 never yields an all-zero state, which xoshiro cannot leave.
  for (auto& s : state_) s = SplitMix64(seed);
}

std::uint64_t Random::NextBits() {
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
  // Draws below `threshold` would make the low values slightly more likely; skip them.
  const std::uint64_t threshold = (0 - bound) % bound;
  for (;;) {
    std::uint64_t r = NextBits();
    if (r >= threshold) return r % bound;
  }
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
  // 2^24 + 1 evenly spaced steps so that both 0 and 1 can come out.
  return static_cast<float>(static_cast<double>(Below(kValueSteps + 1)) / static_cast<double>(kValueSteps));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;  // also catches NaN
  if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive)) return minInclusive;
  const double lo = minInclusive;
  const double span = static_cast<double>(maxInclusive) - lo;  // cannot overflow in double
  const double t = static_cast<double>(Below(kValueSteps + 1)) / static_cast<double>(kValueSteps);
  auto v = static_cast<float>(std::fma(t, span, lo));
  // Rounding to float may step just past an end.
  if (v < minInclusive) return minInclusive;
  if (v > maxInclusive) return maxInclusive;
  return v;
}

}  // namespace engine
