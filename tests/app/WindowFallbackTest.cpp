// Without a display the windowed run says so and its engine carries on headless under the
// autopilot, with its report and, without --data-dir, on data of its own, so the player's
// prefs stay as they were.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
