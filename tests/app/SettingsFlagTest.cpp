// --settings names a file the run must use: one that cannot be used stops the run before it
// starts, naming the file and the fault, and exit code 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

struct SettingsCase {
  const char* name;
  const char* content;  // nullptr: the file does not exist
  int exitCode;
  const char* says;
};

class SettingsFlag : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFlag, BadFileStopsTheRunNamingIt) {
  const auto& c = GetParam();
  const testing_support::TempDir tmp("hv-settings");
  const auto& dir = tmp.path;
  const auto file = dir / "settings.json";
  if (c.content) std::ofstream(file) << c.content;
  const auto r = testing_support::RunGame("--headless --frames 5 --data-dir '" + dir.string() + "' --settings '" +
                                          file.string() + "'");
  EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
  EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  if (c.exitCode != 0) {
    EXPECT_EQ(r.output.find("headless:"), std::string::npos) << "the run went on: " << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFlag,
                         ::testing::Values(SettingsCase{"good", R"({"startup": {"chain": "consent"}})", 0, "headless:"},
                                           SettingsCase{"badJson", "{\"startup\": ", 1, "settings.json"},
                                           SettingsCase{"notAnObject", "[1, 2]", 1, "settings.json"},
                                           SettingsCase{"numberBeyondDouble", R"({"startup": {"delay": 1e400}})", 1,
                                                        "settings.json: startup.delay: expected a number that fits a "
                                                        "double, found 1e400"},
                                           SettingsCase{"missing", nullptr, 2, "--settings"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
