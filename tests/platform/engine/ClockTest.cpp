// Dates and the engine's clock: calendar parsing and arithmetic, the minimum date, frame time
// that repeats run after run, the start setting, and tests setting and moving the clock.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

using engine::DateTime;
using engine::TimeSpan;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// Checks dates and a stepped engine clock against known instants. At turns ISO text into dates for
// inputs and expected values alike, so the clock tests rest on the parser that the first test
// covers. The clock tests read UtcNow or LocalNow, step the engine or move the clock, then read
// again; each builds its own engine or settings, so no clock state passes between them. Settings
// arrive as JSON, through a file named in the engine's config or as text given to ClockStartFrom.
// At dereferences the parse result unchecked, so it needs text that ParseIso accepts.
DateTime At(const char* iso) { return *DateTime::ParseIso(iso); }

// The unnamed stream closes at the end of its statement, so the text is on disk before the path is
// handed to an engine.
std::filesystem::path WriteFile(const testing_support::TempDir& dir, const std::string& text) {
  auto file = dir.path / "build.json";
  std::ofstream(file) << text;
  return file;
}

TEST(DateTimeTest, ParsesIsoTextAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The trailing Z is optional, but a numeric offset is refused. 2024 is a leap year, so its 29
  // February stands while the one in 2023 does not, and hour 24 is out of range.
  const Case cases[] = {
      {"2025-01-01T12:00:00Z", true},  {"2024-02-29T23:59:59", true}, {"0001-01-01T00:00:00Z", true},
      {"2023-02-29T00:00:00Z", false}, {"2025-13-01T00:00:00Z", false}, {"2025-01-01T24:00:00Z", false},
      {"2025-01-01 12:00:00", false},  {"2025-1-01T12:00:00Z", false},  {"", false},
      {"2025-01-01T12:00:00+01:00", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTime::ParseIso(c.text).has_value(), c.ok) << c.text;
  EXPECT_EQ(At("2024-02-29T23:59:59").ToIso(), "2024-02-29T23:59:59.000000");
}

TEST(DateTimeTest, TheMinimumDateMeansNeverAndIsFarEnoughBackForAnyGate) {
  const DateTime never = DateTime::MinValue();
  EXPECT_TRUE(never.IsMinValue());
  EXPECT_EQ(never.ToIso(), "0001-01-01T00:00:00.000000");
  // A gate of the form "now minus last use exceeds N seconds" opens at once when the last use is
  // the minimum date, with no special case. The difference spans over two thousand years and must
  // not overflow into a negative value.
  EXPECT_GT((At("2025-01-01T12:00:00Z") - never).TotalSeconds(), 10.0);
  EXPECT_LT(never, At("0001-01-01T00:00:01"));
}

TEST(DateTimeTest, AddingHoursCrossesDaysAndComparesBothWays) {
  const DateTime loaded = At("2025-03-31T22:30:00");
  const DateTime expiry = loaded + TimeSpan::FromHours(4);
  EXPECT_EQ(expiry.ToIso(), "2025-04-01T02:30:00.000000");
  // Expiry is a strict less-than: 3.99 hours is still before it, while exactly 4 hours is equal
  // and so no longer before.
  EXPECT_LT(loaded + TimeSpan::FromHours(3.99), expiry);
  EXPECT_FALSE(loaded + TimeSpan::FromHours(4) < expiry) << "4 hours on the dot is expired";
  EXPECT_DOUBLE_EQ((expiry - loaded).TotalSeconds(), 4 * 3600.0);
}

TEST(DateTimeTest, SystemTimeRoundTrips) {
  const DateTime d = At("2030-06-15T08:09:10Z");
  EXPECT_EQ(DateTime::FromSystem(d.ToSystem()), d);
}

TEST(ClockTest, FrameTimeIsTheStartPlusASixtiethPerFrameSteppedWhateverTheDelta) {
  TestEngine t;
  auto& clock = t.engine.clock();
  EXPECT_EQ(clock.mode(), engine::Clock::Mode::FrameTime);
  const DateTime start = clock.UtcNow();
  EXPECT_EQ(start, At("2025-01-01T12:00:00Z")) << "the shipped default start";
  // Sixty deltas of 0.25 add up to 15 seconds, yet the clock must move by 60/60 = 1 second.
  t.Steps(60, 0.25f);  // real deltas do not matter: runs repeat
  EXPECT_EQ((clock.UtcNow() - start).TotalSeconds(), 1.0);
  t.engine.time().SetTimeScale(0.f);
  t.Steps(60);
  EXPECT_EQ((clock.UtcNow() - start).TotalSeconds(), 2.0) << "a frozen game still moves the clock";
  // An hour is 3600 * 60 = 216000 frames, of which 120 have run. A sixtieth is 16666.67
  // microseconds, so adding a rounded 16667 each frame would end 72 milliseconds ahead and fail
  // this exact comparison.
  t.Steps(216000 - 120);
  EXPECT_EQ(clock.UtcNow(), start + TimeSpan::FromHours(1)) << "whole microseconds per frame: no drift";
}

TEST(ClockTest, TheStartAndTheLocalOffsetComeFromTheBuildSettings) {
  testing_support::TempDir dir;
  auto file = WriteFile(dir, R"({"clock": {"start": "2026-07-04T09:00:00Z", "localOffsetMinutes": 120}})");
  auto cfg = testing_support::TestConfig();
  cfg.settingsFile = file;
  TestEngine t({}, cfg, true);
  EXPECT_EQ(t.engine.clock().UtcNow(), At("2026-07-04T09:00:00"));
  EXPECT_EQ(t.engine.clock().LocalNow(), At("2026-07-04T11:00:00"));
}

TEST(ClockTest, ABadStartSettingIsReportedByNameAndTheDefaultIsUsed) {
  engine::Log log;
  auto sink = std::make_shared<engine::MemorySink>();
  log.AddSink(sink);
  engine::Settings settings(log);
  // Loading succeeds because the JSON itself is valid; the bad date only shows when ClockStartFrom
  // reads the setting.
  ASSERT_TRUE(settings.LoadText(R"({"clock": {"start": "yesterday"}})", "build.json"));
  EXPECT_EQ(engine::ClockStartFrom(settings, log), At("2025-01-01T12:00:00Z"));
  EXPECT_TRUE(sink->Contains(
      "settings: build.json: clock.start: expected a UTC date and time like 2025-01-01T12:00:00Z; using "
      "2025-01-01T12:00:00Z"));
  EXPECT_FALSE(sink->ContainsSubstring("yesterday")) << "the message names the setting, not the value";
}

TEST(ClockTest, TestsSetAndMoveTheClockAndItGoesOnFromThere) {
  TestEngine t;
  auto& clock = t.engine.clock();
  clock.Set(At("2025-05-05T05:00:00"));
  EXPECT_EQ(clock.UtcNow(), At("2025-05-05T05:00:00"));
  clock.Advance(TimeSpan::FromHours(4));
  EXPECT_EQ(clock.UtcNow(), At("2025-05-05T09:00:00"));
  t.Steps(60);
  EXPECT_EQ(clock.UtcNow(), At("2025-05-05T09:00:01"));
  clock.SetLocalOffset(TimeSpan::FromHours(-1));
  EXPECT_EQ(clock.LocalNow(), At("2025-05-05T08:00:01")) << "a clock put back an hour";
}

TEST(ClockTest, TheSystemClockFollowsTheMachine) {
  TestEngine t;
  auto& clock = t.engine.clock();
  clock.UseSystemClock();
  const DateTime now = DateTime::FromSystem(std::chrono::system_clock::now());
  EXPECT_LT(std::abs((clock.UtcNow() - now).TotalSeconds()), 5.0);
  clock.Advance(TimeSpan::FromHours(2));
  // Two hours is 7200 seconds; the 10 seconds of slack allow for the clock being read at different
  // moments.
  EXPECT_GT((clock.UtcNow() - now).TotalSeconds(), 7190.0);
}

}  // namespace
