// What goes wrong while a run starts (a corrupt prefs file set aside, a build list that does
// not read) is told on the console in every kind of run, whatever else that run shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;

struct Run {
  const char* name;
  const char* args;
  const char* env = "";
};

const Run kRuns[] = {
    {"Headless", "--headless --frames 5"},
    {"Autopilot", "--headless --autopilot --start-scene Gameplay --frames 5"},
    {"WindowWithoutDisplay", "--start-scene Gameplay --seconds 0.1", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"},
    {"CheckScenes", "--check-scenes"},  // never opens the player's data
};
const Run* const kRunsWithPrefs = kRuns + 3;
void PrintTo(const Run& r, std::ostream* os) { *os << r.name; }

class StartupWarnings : public testing::TestWithParam<Run> {
 protected:
  testing_support::GameRunResult Start(const std::string& more) {
    return testing_support::RunGame(std::string(GetParam().args) + " --data-dir '" + (dir.path / "data").string() +
                                        "' " + more,
                                    GetParam().env);
  }
  testing_support::TempDir dir{"hv-startup"};
};

class StartupWarningsWithPrefs : public StartupWarnings {};

TEST_P(StartupWarningsWithPrefs, ACorruptPrefsFileIsSetAsideSayingSo) {
  const auto prefs = dir.path / "data" / "prefs.json";
  std::filesystem::create_directories(prefs.parent_path());
  std::ofstream(prefs) << R"({"Mode": )";
  const auto r = Start("");
  EXPECT_THAT(r.output, HasSubstr("warning: prefs: " + prefs.string() + ": not valid JSON")) << r.output;
  EXPECT_THAT(r.output, HasSubstr("moved aside to " + prefs.string() + ".corrupt"));
  EXPECT_TRUE(std::filesystem::exists(prefs.string() + ".corrupt"));
}

TEST_P(StartupWarnings, ABuildListThatDoesNotReadIsNamedWithWhatIsWrong) {
  const auto assets = dir.path / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": )";
  const auto r = Start("--assets '" + assets.string() + "'");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("error: " + (assets / "scenes" / "build.json").string() + ": not valid JSON"))
      << r.output;
}

auto RunName(const testing::TestParamInfo<Run>& info) { return std::string(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Runs, StartupWarnings, testing::ValuesIn(kRuns), RunName);
INSTANTIATE_TEST_SUITE_P(Runs, StartupWarningsWithPrefs, testing::ValuesIn(kRuns, kRunsWithPrefs), RunName);

}  // namespace
