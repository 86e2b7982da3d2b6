// The countdown label: the drawn range, the label's format, real-time steps that ignore a
// frozen game, resuming after a disable without a new draw, and the stop at zero.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "FrontendScene.h"
#include "game/frontend/RandomTimeDisplay.h"
#include "platform/engine/Random.h"
#include "platform/engine/UI.h"

using frontend_test::FrontendEngine;
using frontend_test::kFrame;

namespace {

constexpr float kDay = 86400.f;

class Countdown : public ::testing::Test {
 protected:
  // The display is created on an inactive object, so the test sees the drawn time before
  // the first step of the countdown.
  void Create() {
    holder = &f.engine.CreateObject("Countdown");
    holder->SetActive(false);
    label = holder->AddComponent<engine::Text>();
    display = holder->AddComponent<RandomTimeDisplay>();
    display->timeText = label;
  }
  void Enable() { holder->SetActive(true); }

  // Seconds shown by a label of the form "12d 05h 03m 59s"; -1 when the form is wrong.
  static double Shown(const std::string& text) {
    static const std::regex form(R"(^(\d+)d (\d\d)h (\d\d)m (\d\d)s$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return -1;
    const int h = std::stoi(m[2]), min = std::stoi(m[3]), s = std::stoi(m[4]);
    if (h > 23 || min > 59 || s > 59) return -1;
    return std::stod(m[1]) * 86400 + h * 3600 + min * 60 + s;
  }

  FrontendEngine f;
  engine::SceneObject* holder = nullptr;
  engine::Text* label = nullptr;
  RandomTimeDisplay* display = nullptr;
};

TEST_F(Countdown, DrawsWholeMinutesBetweenTenAndThirtyDays) {
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    f.engine.random().Seed(seed);
    Create();
    const float t = display->RemainingTime();
    EXPECT_GE(t, 10 * kDay) << "seed " << seed;
    EXPECT_LE(t, 30 * kDay + 23 * 3600 + 59 * 60) << "seed " << seed;
    EXPECT_EQ(std::fmod(t, 60.f), 0.f) << "seed " << seed;
  }
}

TEST_F(Countdown, FirstLabelShowsAtOnceOneSecondLess) {
  Create();
  const float drawn = display->RemainingTime();
  Enable();
  EXPECT_EQ(Shown(label->text), drawn - 1) << label->text;
  EXPECT_EQ(display->RemainingTime(), drawn - 1);
}

struct FormatCase {
  const char* name;
  float remaining;  // before the step that shows the label
  const char* label;
};

class CountdownFormat : public Countdown, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(CountdownFormat, DaysPlainTheRestTwoDigits) {
  Create();
  display->SetRemainingTime(GetParam().remaining);
  Enable();
  EXPECT_EQ(label->text, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Labels, CountdownFormat,
                         ::testing::Values(FormatCase{"Example", 12 * kDay + 5 * 3600 + 3 * 60 + 60, "12d 05h 03m 59s"},
                                           FormatCase{"TenDays", 10 * kDay, "9d 23h 59m 59s"},
                                           FormatCase{"UnderADay", 3661 + 1, "0d 01h 01m 01s"},
                                           FormatCase{"LastSecond", 1, "0d 00h 00m 00s"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Countdown, StepsInRealSecondsEvenWhileTheGameIsFrozen) {
  Create();
  Enable();
  const float start = display->RemainingTime();
  f.engine.time().SetTimeScale(0.f);
  f.Seconds(3.f + kFrame);
  EXPECT_EQ(display->RemainingTime(), start - 3);
  EXPECT_EQ(Shown(label->text), start - 3);
}

TEST_F(Countdown, DisableKeepsTheTimeAndEnableResumesWithoutANewDraw) {
  Create();
  Enable();
  f.Seconds(2.f + kFrame);
  holder->SetActive(false);
  const float left = display->RemainingTime();
  f.Seconds(10.f);
  EXPECT_EQ(display->RemainingTime(), left);  // stopped while disabled
  holder->SetActive(true);
  EXPECT_EQ(display->RemainingTime(), left - 1);
  f.Seconds(1.f + kFrame);
  EXPECT_EQ(display->RemainingTime(), left - 2);
  EXPECT_EQ(f.engine.TaskCount(), 1u);  // one countdown, not one per enable
}

TEST_F(Countdown, StopsForGoodAtZero) {
  Create();
  display->SetRemainingTime(2);
  Enable();
  EXPECT_EQ(label->text, "0d 00h 00m 01s");
  f.Seconds(1.f + kFrame);
  EXPECT_EQ(label->text, "0d 00h 00m 00s");
  f.Seconds(1.f);
  EXPECT_EQ(label->text, "00d 00h 00m 00s");
  EXPECT_EQ(f.engine.TaskCount(), 0u);
  f.Seconds(5.f);
  EXPECT_EQ(display->RemainingTime(), 0.f);
  EXPECT_EQ(label->text, "00d 00h 00m 00s");
}

TEST_F(Countdown, RunsWithoutALabel) {
  Create();
  display->timeText = nullptr;
  const float drawn = display->RemainingTime();
  Enable();
  f.Seconds(1.f + kFrame);
  EXPECT_EQ(display->RemainingTime(), drawn - 2);
}

}  // namespace
