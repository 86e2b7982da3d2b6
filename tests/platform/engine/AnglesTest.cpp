// Compass angles: folding into one turn the short way round, and reading the yaw and pitch
// of a direction the way bodies are turned.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Angles.h"

namespace {

struct WrapCase {
  const char* name;
  float degrees;
  float folded;
};

class WrapDegrees : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapDegrees, FoldsIntoHalfOpenHalfTurns) {
  EXPECT_FLOAT_EQ(engine::WrapDegrees(GetParam().degrees), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapDegrees,
    ::testing::Values(WrapCase{"Zero", 0.f, 0.f}, WrapCase{"InsideStays", 179.f, 179.f},
                      WrapCase{"HalfTurnIsPositive", 180.f, 180.f}, WrapCase{"MinusHalfTurnIsPositive", -180.f, 180.f},
                      WrapCase{"PastHalfTurn", 190.f, -170.f}, WrapCase{"PastMinusHalfTurn", -190.f, 170.f},
                      WrapCase{"SeveralTurns", 725.f, 5.f}, WrapCase{"SeveralTurnsBack", -725.f, -5.f}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(WrapDegreesPrecision, ASmallAngleComesBackBitForBit) {
  // Folding by way of +180 would round 0.1 to 0.100006: agents and the player would turn by
  // a little more than asked.
  EXPECT_EQ(engine::WrapDegrees(0.1f), 0.1f);
  EXPECT_EQ(engine::WrapDegrees(-0.001f), -0.001f);
}

TEST(YawAndPitchOf, ReadTheCompassAndTheHeightOfADirection) {
  EXPECT_FLOAT_EQ(engine::YawOf({0.f, 0.f, 1.f}), 0.f);
  EXPECT_FLOAT_EQ(engine::YawOf({1.f, 0.f, 0.f}), 90.f);
  EXPECT_FLOAT_EQ(engine::YawOf({-1.f, 5.f, 0.f}), -90.f) << "height plays no part";
  EXPECT_FLOAT_EQ(engine::YawOf({0.f, 0.f, -1.f}), 180.f);
  EXPECT_FLOAT_EQ(engine::PitchOf({0.f, 1.f, 1.f}), 45.f);
  EXPECT_FLOAT_EQ(engine::PitchOf({3.f, -3.f, 0.f}), -45.f);
  EXPECT_FLOAT_EQ(engine::PitchOf({0.f, 0.f, 2.f}), 0.f);
}

}  // namespace
