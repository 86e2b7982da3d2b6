// Random: repeatable sequences with known values, bounds on every kind of range, and a
// rough check that small ranges come out evenly.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Random.h"

namespace engine {
namespace {

// Values from an independent implementation of splitmix64-seeded xoshiro256**. A change here
// means saved seeds would replay differently.
TEST(RandomTest, KnownSequenceForASeed) {
  // Raw draws come first, before any mapping to a range. If these fail, the generator or its
  // seeding changed; if only the Range values below fail, the mapping did.
  Random r(12345);
  EXPECT_EQ(r.NextBits(), 0xbe6a36374160d49bULL);
  EXPECT_EQ(r.NextBits(), 0x214aaa0637a688c6ULL);
  EXPECT_EQ(r.NextBits(), 0xf69d16de9954d388ULL);

  // The upper end is excluded, so Range(-50, 50) chooses among the 100 values -50..49.
  Random small(2024);
  const int expected[] = {-32, 43, -9, -39, 13, 47, -38, 6};
  for (int e : expected) EXPECT_EQ(small.Range(-50, 50), e);

  // The width here is 2^32 - 1 = 4294967295, which does not fit an int, so these values also pin
  // how the widest range is computed.
  Random wide(7);
  EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), -2108526254);
  EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), 379873896);
  EXPECT_EQ(wide.Range(INT_MIN, INT_MAX), -333558560);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(99);
  Random b(99);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    // Exact float comparison is right here: equal bits go through equal arithmetic. Both
    // generators must make the same calls in the same order to stay in step.
    ASSERT_EQ(a.Range(-2.f, 3.f), b.Range(-2.f, 3.f));
    ASSERT_EQ(a.Value(), b.Value());
  }
  Random c(100);
  int same = 0;
  // Two unrelated draws out of 1000 values agree about once in 1000, so 100 pairs give 0.1 matches
  // on average. Fixed seeds make the outcome repeatable.
  for (int i = 0; i < 100; ++i) same += a.Range(0, 1000) == c.Range(0, 1000);
  EXPECT_LT(same, 10);
}

TEST(RandomTest, SeedRestartsTheSequence) {
  Random r(5);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(r.Range(0, 100));
  // The generator has already moved on by 20 draws, so Seed has to replace the whole state.
  r.Seed(5);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(r.Range(0, 100), first[static_cast<std::size_t>(i)]);
}

struct IntRange {
  int min;
  int max;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const IntRange& c, std::ostream* os) { *os << "[" << c.min << ", " << c.max << ")"; }

// "intMin", "minus10", "intMaxMinus1": readable names for the range ends.
std::string BoundName(int v) {
  // The extremes are handled before the general case because -INT_MIN overflows. The minus sign
  // becomes a word since test names may hold only letters, digits and underscores.
  if (v == INT_MIN) return "intMin";
  if (v == INT_MIN + 1) return "intMinPlus1";
  if (v == INT_MAX) return "intMax";
  if (v == INT_MAX - 1) return "intMaxMinus1";
  return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v);
}

class RandomIntBoundsTest : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntBoundsTest, StaysInsideTheRange) {
  const auto [lo, hi] = GetParam();
  Random r(42);
  for (int i = 0; i < 20000; ++i) {
    int v = r.Range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LT(v, hi);
  }
}

// Besides ordinary ranges, these include ranges of a single value at both ends of int: [INT_MAX -
// 1, INT_MAX) may give only INT_MAX - 1.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntBoundsTest,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-10, -5}, IntRange{-1, 1},
                                           IntRange{0, 3}, IntRange{-100, 100}, IntRange{INT_MIN, INT_MAX},
                                           IntRange{INT_MIN, INT_MAX - 1}, IntRange{INT_MIN, INT_MIN + 1},
                                           IntRange{INT_MAX - 1, INT_MAX}, IntRange{INT_MIN, 0}, IntRange{0, INT_MAX}),
                         [](const auto& info) {
                           return BoundName(info.param.min) + "_to_" + BoundName(info.param.max);
                         });

TEST(RandomTest, EmptyOrReversedIntRangeReturnsMin) {
  // {INT_MAX, INT_MIN} is the hard case: max - min wraps to 1 in 32-bit arithmetic and looks like
  // a valid width, so the ends themselves must be compared.
  const IntRange cases[] = {{5, 5}, {5, 3}, {INT_MAX, INT_MIN}, {-3, -3}, {0, -1}};
  Random r(1);
  for (const auto& c : cases) EXPECT_EQ(r.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

TEST(RandomTest, EmptyOrReversedFloatRangeReturnsMin) {
  Random r(1);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(r.Range(3.f, -3.f), 3.f);
  // Every ordered comparison with NaN is false, so a test for max <= min alone would not catch
  // this range.
  EXPECT_EQ(r.Range(1.f, std::nanf("")), 1.f);
}

TEST(RandomTest, FloatRangesIncludeBothEndsAndNoMore) {
  // The width of {-FLT_MAX, FLT_MAX} overflows a float to infinity. Near 1e7 neighbouring floats
  // are 1 apart, so the last range holds nothing but its two ends.
  const std::pair<float, float> cases[] = {{0.f, 1.f},    {-1.f, 1.f},         {-5.f, -4.f},
                                           {0.f, 1e-30f}, {-FLT_MAX, FLT_MAX}, {1e7f, 1e7f + 1.f}};
  Random r(3);
  for (const auto& [lo, hi] : cases) {
    for (int i = 0; i < 5000; ++i) {
      float v = r.Range(lo, hi);
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  for (int i = 0; i < 5000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
}

TEST(RandomTest, SmallRangeComesOutRoughlyEvenly) {
  Random r(8);
  int counts[10] = {};
  constexpr int kDraws = 100000;
  // The draw is used as an index, so a result of 10 would write past the array. Each slot expects
  // 10000 hits with a spread of about 95, far inside the limits of 1000 either way.
  for (int i = 0; i < kDraws; ++i) ++counts[r.Range(0, 10)];
  for (int c : counts) {
    EXPECT_GT(c, 9000);
    EXPECT_LT(c, 11000);
  }
  int low = 0;
  for (int i = 0; i < kDraws; ++i) low += r.Value() < 0.5f;
  EXPECT_GT(low, 48000);
  EXPECT_LT(low, 52000);
  int negative = 0;
  // Half of all ints are negative, so about 50000 are expected; a mapping that lost the sign or
  // the top bit would fail here.
  for (int i = 0; i < kDraws; ++i) negative += r.Range(INT_MIN, INT_MAX) < 0;
  EXPECT_GT(negative, 48000);
  EXPECT_LT(negative, 52000);
}

}  // namespace
}  // namespace engine
