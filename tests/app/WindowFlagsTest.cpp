// The window's command-line flags: full screen, screenshots paired in order with their
// moments, quitting after the last one, and the mistakes that exit with 2.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "support/ParseArgs.h"

namespace {

using testing_support::ParseArgs;

// Feeds argument lists to ParseArgs and checks two outcomes: no exit code and filled options, or
// an exit code with a message. Two plain tests cover accepted lists, one full and one empty. The
// mistakes sit in a table of BadCase rows, which a single parameterized body runs through the same
// parser.
TEST(WindowFlags, ScreenshotsPairWithTheirMomentsInOrder) {
  const auto r = ParseArgs({"--screenshot", "menu.png", "--at", "1.5", "--screenshot", "house.png", "--at", "4",
                        "--quit-after", "--fullscreen"});
  ASSERT_FALSE(r.exitCode) << r.message;
  const auto& o = r.options;
  // The size is asserted, not just expected, because the next lines index the vector and would
  // read past the end of a shorter one.
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0], "menu.png");
  EXPECT_EQ(o.screenshots[1], "house.png");
  ASSERT_EQ(o.screenshotAt.size(), 2u);
  EXPECT_DOUBLE_EQ(o.screenshotAt[0], 1.5);
  EXPECT_DOUBLE_EQ(o.screenshotAt[1], 4.0);
  EXPECT_TRUE(o.quitAfterScreenshots);
  EXPECT_TRUE(o.fullscreen);
}

TEST(WindowFlags, DefaultsAreAWindowWithoutShots) {
  const auto r = ParseArgs({});
  ASSERT_FALSE(r.exitCode);
  EXPECT_FALSE(r.options.fullscreen);
  EXPECT_TRUE(r.options.screenshots.empty());
  EXPECT_FALSE(r.options.quitAfterScreenshots);
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  const char* says;  // part of the message
};
// googletest finds this by argument-dependent lookup, so it has to stay in BadCase's namespace;
// failures then show the case's name.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadWindowFlags : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWindowFlags, ExitWithTwoAndSayWhy) {
  const auto r = ParseArgs(GetParam().args);
  // The next line dereferences exitCode, so a list that was accepted has to end the test here.
  ASSERT_TRUE(r.exitCode);
  EXPECT_EQ(*r.exitCode, 2);
  EXPECT_NE(r.message.find(GetParam().says), std::string::npos) << r.message;
}

// The lambda turns each row's name into a test name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadWindowFlags,
    ::testing::Values(BadCase{"ShotWithoutMoment", {"--screenshot", "a.png"}, "needs its --at"},
                      BadCase{"MoreMomentsThanShots", {"--screenshot", "a.png", "--at", "1", "--at", "2"}, "needs its --at"},
                      BadCase{"MomentWithoutShot", {"--at", "1"}, "--screenshot"},
                      BadCase{"QuitAfterWithoutShot", {"--quit-after"}, "--screenshot"},
                      BadCase{"NotAPng", {"--screenshot", "a.jpg", "--at", "1"}, ".png"},
                      BadCase{"NegativeMoment", {"--screenshot", "a.png", "--at", "-1"}, "--at"},
                      BadCase{"ShotInAHeadlessRun", {"--headless", "--screenshot", "a.png", "--at", "1"}, "windowed run"},
                      BadCase{"ShotWhileCheckingScenes", {"--check-scenes", "--screenshot", "a.png", "--at", "1"},
                              "windowed run"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
