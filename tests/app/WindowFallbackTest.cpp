// Without a display (or without the window module beside the executable) the windowed run
// says so and its engine carries on headless under the autopilot, with its report and,
// without --data-dir, on data of its own, so the player's prefs stay as they were. Headless
// runs never load the window libraries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "BuildConfig.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;

constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11";

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowFallback, TheAutopilotPlaysOnDataOfItsOwnAndLeavesThePlayersPrefsAlone) {
  testing_support::TempDir dir("hv-fallback");
  const auto prefs = dir.path / "hollowvigil" / "prefs.json";
  std::filesystem::create_directories(prefs.parent_path());
  const std::string players = R"({"Mode":{"int":2}})";  // not how a save writes it
  std::ofstream(prefs) << players;
  const auto r = testing_support::RunGame("--start-scene Gameplay --seconds 0.5",
                                          std::string(kNoDisplay) + " XDG_DATA_HOME='" + dir.path.string() + "'");
  EXPECT_THAT(r.output, HasSubstr("the autopilot plays headless instead")) << r.output;
  EXPECT_THAT(r.output, HasSubstr("[00:00.0] scene \"Gameplay\""));
  EXPECT_THAT(r.output, HasSubstr("\nautopilot: stuck: "));
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_EQ(ReadAll(prefs), players) << "the player's prefs were written";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(prefs.parent_path()), {}), 1)
      << "nothing else in the player's folder";
}

TEST(WindowFallback, WithoutTheWindowModuleTheRunSaysSoAndPlaysHeadless) {
  testing_support::TempDir dir("hv-nomodule");
  const auto lone = dir.path / "hollowvigil";
  std::filesystem::copy_file(HV_HOLLOWVIGIL_EXE, lone);
  const auto r = testing_support::RunCommand("'" + lone.string() + "' --start-scene Gameplay --seconds 0.5 --data-dir '" +
                                             (dir.path / "data").string() + "' --assets '" + HV_DEFAULT_ASSETS_DIR + "'");
  EXPECT_THAT(r.output, HasSubstr("hollowvigil: cannot open the game window: cannot load the window module: " +
                                  (dir.path / "hollowvigil-window.so").string()))
      << r.output;
  EXPECT_THAT(r.output, HasSubstr("the autopilot plays headless instead"));
  EXPECT_THAT(r.output, HasSubstr("[00:00.0] scene \"Gameplay\""));
  EXPECT_EQ(r.exitCode, 1) << "stuck after half a second: " << r.output;
}

TEST(WindowFallback, AHeadlessRunLoadsNoWindowLibrary) {
  testing_support::TempDir dir("hv-headless-libs");
  for (const char* args : {"--headless --frames 5", "--headless --autopilot --start-scene Gameplay --frames 5"}) {
    const auto r = testing_support::RunGame(std::string(args) + " --data-dir '" + dir.path.string() + "'",
                                            "LD_DEBUG=libs");
    EXPECT_GE(r.exitCode, 0) << "the run ended normally: " << r.output;
    EXPECT_THAT(r.output, HasSubstr("calling init:")) << "the loader's trace is there to read";
    EXPECT_THAT(r.output, testing::Not(HasSubstr("libSDL2"))) << args;
    EXPECT_THAT(r.output, testing::Not(HasSubstr("hollowvigil-window.so"))) << args;
  }
}

}  // namespace
