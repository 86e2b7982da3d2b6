// The command line: every number flag takes plain decimal within its range and nothing
// else, switches take no value, a value given empty is a mistake rather than the default,
// and a data folder that cannot hold the prefs stops the run before it plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "support/ParseArgs.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;
using testing_support::ParseArgs;

// Feeds argument lists to ParseArgs and reads back either options or an exit code with a message.
// For the data folder it hands RunGame an argument string plus environment text and judges the
// exit code and output. ExpectBad is the shared check for a refused list: it asserts that exitCode
// is set before dereferencing it, then wants code 2 and the given text inside the message. Tables
// of flags and values drive the parameterised suites. The cache folder test sets environment
// variables through ScopedEnv, whose block decides what ParseArgs sees.
void ExpectBad(const std::vector<std::string>& args, const std::string& flag) {
  const auto r = ParseArgs(args);
  ASSERT_TRUE(r.exitCode) << "accepted: " << testing::PrintToString(args);
  EXPECT_EQ(*r.exitCode, 2);
  EXPECT_THAT(r.message, HasSubstr(flag)) << "the message names the flag";
}

// --- Numbers ------------------------------------------------------------------------------

struct NumberFlag {
  const char* name;
  std::vector<std::string> before;  // what the flag needs beside it
};

// The companions go in front of the flag so that the number is the one thing wrong with the line;
// a complaint about a missing companion would not name the flag under test for the right reason.
const NumberFlag kNumberFlags[] = {
    {"--frames", {"--headless"}},
    {"--seconds", {"--headless"}},
    {"--seed", {"--headless"}},
    {"--memory-mb", {"--headless"}},
    {"--at", {"--screenshot", "a.png"}},
};

struct BadNumber {
  const char* name;
  const char* text;
};

// Several of these get past the C library's number readers: strtod takes "nan", "inf", "0x1p3" and
// a leading space, and stops quietly at the "x" of "5x". 18446744073709551616 is 2^64, one more
// than a 64-bit unsigned integer holds, and 1e400 is beyond the range of a double. Five flags
// times fourteen texts gives 70 tests.
const BadNumber kBadNumbers[] = {
    {"Empty", ""},          {"NaN", "nan"},          {"Infinite", "inf"},      {"MinusInfinite", "-inf"},
    {"Negative", "-1"},     {"Hex", "0x10"},         {"HexFloat", "0x1p3"},    {"TrailingJunk", "5x"},
    {"TrailingUnit", "5s"}, {"LeadingSpace", " 5"}, {"TrailingSpace", "5 "}, {"PastUint64", "18446744073709551616"},
    {"Huge", "1e400"},      {"Word", "ten"},
};

void PrintTo(const NumberFlag& f, std::ostream* os) { *os << f.name; }
// The quotes make the empty text and the stray spaces visible in a failure. GoogleTest finds
// PrintTo by the argument's type, so it has to stay in the same namespace as the struct.
void PrintTo(const BadNumber& b, std::ostream* os) { *os << "'" << b.text << "'"; }

class BadNumberValue : public testing::TestWithParam<std::tuple<NumberFlag, BadNumber>> {};

TEST_P(BadNumberValue, ExitsTwoNamingTheFlag) {
  const auto& [flag, value] = GetParam();
  // Copied because the parameter is const. For --at with "5x" the list becomes --screenshot a.png
  // --at 5x.
  std::vector<std::string> args = flag.before;
  args.push_back(flag.name);
  args.push_back(value.text);
  ExpectBad(args, flag.name);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BadNumberValue, testing::Combine(testing::ValuesIn(kNumberFlags),
                                                                       testing::ValuesIn(kBadNumbers)),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the two
                           // leading dashes are skipped and the inner ones erased: --memory-mb
                           // with NaN becomes memorymb_NaN.
                           std::string flag = std::get<0>(info.param).name + 2;
                           flag.erase(std::remove(flag.begin(), flag.end(), '-'), flag.end());
                           return flag + "_" + std::get<1>(info.param).name;
                         });

struct OutOfRange {
  const char* name;
  std::vector<std::string> args;
  // Text the message must contain: the bare flag, or a longer piece when the wording matters too.
  const char* says;
};
void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.name; }

class NumberOutOfRange : public testing::TestWithParam<OutOfRange> {};

TEST_P(NumberOutOfRange, ExitsTwoNamingTheFlag) { ExpectBad(GetParam().args, GetParam().says); }

INSTANTIATE_TEST_SUITE_P(
    CommandLine, NumberOutOfRange,
    testing::Values(OutOfRange{"NoFrames", {"--headless", "--frames", "0"}, "--frames"},
                    OutOfRange{"SecondsShorterThanAFrame", {"--headless", "--seconds", "0.001"}, "--seconds: 0.001 is shorter than one frame"},
                    OutOfRange{"ZeroSeconds", {"--headless", "--seconds", "0"}, "--seconds"},
                    OutOfRange{"NoMemory", {"--headless", "--memory-mb", "0"}, "--memory-mb"},
                    OutOfRange{"MomentNaNWithQuitAfter", {"--screenshot", "a.png", "--at", "nan", "--quit-after"}, "--at"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, PlainDecimalNumbersAreTaken) {
  // The seed is 2^64 - 1, the largest value it can take. Read through a double it would round up
  // to 2^64, so the exact comparison below also shows that no digits are lost.
  const auto r = ParseArgs({"--headless", "--seconds", "1.5e1", "--seed", "18446744073709551615", "--memory-mb", "512"});
  ASSERT_FALSE(r.exitCode) << r.message;
  EXPECT_DOUBLE_EQ(*r.options.seconds, 15.0);
  EXPECT_EQ(r.options.seed, 18446744073709551615ull);
  EXPECT_EQ(*r.options.memoryMb, 512);
  // Read as octal, 016 would be 14. A seed of 0 is a proper value, although 0 is refused for
  // --frames.
  const auto frames = ParseArgs({"--headless", "--frames", "016", "--seed", "0"});
  ASSERT_FALSE(frames.exitCode) << frames.message;
  EXPECT_EQ(*frames.options.frames, 16u) << "leading zeros are decimal, not octal";
  EXPECT_EQ(frames.options.seed, 0u);
  // Together with the refused 0.001 above, this brackets the shortest run that is accepted.
  const auto oneFrame = ParseArgs({"--headless", "--seconds", "0.01"});
  ASSERT_FALSE(oneFrame.exitCode) << "rounds to one frame: " << oneFrame.message;
}

// --- Switches and empty values ----------------------------------------------------------------

class SwitchWithAValue : public testing::TestWithParam<const char*> {};

TEST_P(SwitchWithAValue, ExitsTwoNamingTheSwitch) {
  const std::string name = GetParam();
  std::vector<std::string> args = {name + "=3"};
  // This switch gets its companions, so that the value stays the only thing to complain about.
  if (name == "--quit-after") args = {"--screenshot", "a.png", "--at", "1", name + "=3"};
  ExpectBad(args, name + ": takes no value");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, SwitchWithAValue,
                         testing::Values("--headless", "--check-scenes", "--autopilot", "--offline", "--fullscreen",
                                         "--quit-after"),
                         [](const auto& info) {
                           std::string s = info.param + 2;
                           s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
                           return s;
                         });

class EmptyValue : public testing::TestWithParam<const char*> {};

// The empty string is an argument of its own, so the flag does have a value; it is not the same
// case as a flag that ends the line.
TEST_P(EmptyValue, IsAMistakeNotTheDefault) { ExpectBad({"--headless", GetParam(), ""}, GetParam()); }

INSTANTIATE_TEST_SUITE_P(CommandLine, EmptyValue,
                         testing::Values("--data-dir", "--start-scene", "--settings", "--assets"),
                         [](const auto& info) {
                           std::string s = info.param + 2;
                           s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
                           return s;
                         });

// --- The data folder -------------------------------------------------------------------------

struct DataDirRun {
  const char* name;
  const char* args;
  const char* env;
};
void PrintTo(const DataDirRun& c, std::ostream* os) { *os << c.name; }

class UnusableDataDir : public testing::TestWithParam<DataDirRun> {};

TEST_P(UnusableDataDir, StopsTheRunBeforeItPlays) {
  testing_support::TempDir dir("hv-datadir");
  const auto file = dir.path / "prefs-here";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // game starts.
  std::ofstream(file) << "not a folder";
  // The first path exists but is a file; the second cannot be created, because its parent is that
  // file.
  for (const auto& bad : {file, file / "below"}) {
    const auto r = testing_support::RunGame(std::string(GetParam().args) + " --data-dir '" + bad.string() + "'",
                                            GetParam().env);
    // Code 1 sets a folder that cannot be used apart from a malformed command line, which gives 2.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("--data-dir: "));
    EXPECT_THAT(r.output, HasSubstr(bad.string()));
    EXPECT_THAT(r.output, testing::Not(HasSubstr("headless:"))) << "the run went on";
    EXPECT_THAT(r.output, testing::Not(HasSubstr("autopilot:"))) << "the run went on";
    EXPECT_THAT(r.output, testing::Not(HasSubstr("scene \""))) << "the run went on";
  }
  // After both runs the file must still hold its text: the check may not replace or truncate what
  // stands in the way.
  std::ifstream in(file);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "not a folder");
}

// The Window row takes away both displays and forces x11, so no window can open; the run still has
// to end with the folder's message, which means the folder is checked first.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UnusableDataDir,
    testing::Values(DataDirRun{"Headless", "--headless --frames 5", ""},
                    DataDirRun{"Autopilot", "--headless --autopilot --start-scene Gameplay --seconds 1", ""},
                    DataDirRun{"Window", "--seconds 1", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineDataDir, TheDefaultFolderIsCheckedToo) {
  testing_support::TempDir dir("hv-datadir");
  const auto file = dir.path / "xdg";
  // Opening the stream creates an empty file where XDG_DATA_HOME expects a folder, so the
  // hollowvigil folder below it cannot be made.
  std::ofstream(file) << "";
  const auto r = testing_support::RunGame("--headless --frames 5", "XDG_DATA_HOME='" + file.string() + "'");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("cannot write in the data folder " + (file / "hollowvigil").string()));
  EXPECT_THAT(r.output, HasSubstr("choose another with --data-dir"));
}

}  // namespace

namespace {

// Sets an environment variable for one test and puts the old value back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer getenv
    // returned. An empty old_ means the variable was unset, which differs from set to an empty
    // string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps over a newer one.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Kept as a bare pointer, so the name must outlive the object; the string literals used here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CommandLineCacheDir, KeptMeshesGoToTheDataFolderGivenElseTheUsersCacheFolder) {
  {
    ScopedEnv cache("XDG_CACHE_HOME", "/somewhere/cache");
    // The given folder is used as it stands, with no hollowvigil added, and wins over
    // XDG_CACHE_HOME.
    EXPECT_EQ(ParseArgs({"--headless", "--data-dir", "/tmp/mine"}).options.cacheDir, "/tmp/mine");
    EXPECT_EQ(ParseArgs({"--headless", "--autopilot"}).options.cacheDir, "/somewhere/cache/hollowvigil");
  }
  {
    // An empty XDG_CACHE_HOME counts as unset, so the path is built from HOME instead.
    ScopedEnv cache("XDG_CACHE_HOME", "");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(ParseArgs({"--headless"}).options.cacheDir, "/home/player/.cache/hollowvigil");
  }
  {
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(ParseArgs({"--headless"}).options.cacheDir, "") << "nowhere to keep them: nothing is kept";
  }
}

}  // namespace
