// Build settings: values by dotted key, defaults for missing keys, and errors that name the
// file and the key for values of the wrong type and for unreadable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

// Feeds small JSON texts and files to engine::Settings, reads them back through the typed getters
// and, where a complaint matters, compares what reached the log. A MemorySink is attached before
// anything is loaded, because loading and reading report through the same log. Two parameterised
// suites hold one complaint per row: one for single values of the wrong type, one for whole texts
// that are refused. The last tests go through engine::Engine, which picks its settings file while
// it is being constructed.
constexpr const char* kDoc = R"({
  "web": {"privacyPolicy": "https://site.example/privacy", "retries": 3},
  "sim": {"fillRate": 0.75, "enabled": true, "big": 5000000000, "half": 2.5},
  "name": "vigil"
})";

// The order of the members matters: settings is built from log, so log has to be declared first.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.AddSink(sink);
    // No file is opened here; "build.json" is just the name that File() returns and that messages
    // carry. A failed ASSERT in SetUp also keeps the test body from running on empty settings.
    ASSERT_TRUE(settings.LoadText(kDoc, "build.json"));
  }
  engine::Log log;
  std::shared_ptr<engine::MemorySink> sink = std::make_shared<engine::MemorySink>();
  engine::Settings settings{log};
};

TEST_F(SettingsTest, ReadsValuesByDottedKey) {
  EXPECT_EQ(settings.GetString("web.privacyPolicy"), "https://site.example/privacy");
  EXPECT_EQ(settings.GetString("name"), "vigil");
  EXPECT_EQ(settings.GetInt("web.retries"), 3);
  EXPECT_FLOAT_EQ(settings.GetFloat("sim.fillRate"), 0.75f);
  // An integer is accepted where a float is asked for: 3 reads as 3.f, and the empty log below
  // shows that this is not reported as a wrong type.
  EXPECT_FLOAT_EQ(settings.GetFloat("web.retries"), 3.f);
  EXPECT_TRUE(settings.GetBool("sim.enabled"));
  // Has is true for an object in the middle of a path, not just for a plain value at its end.
  EXPECT_TRUE(settings.Has("sim"));
  EXPECT_EQ(settings.File(), "build.json");
  EXPECT_TRUE(sink->Entries().empty());
}

// Covers both ways to miss: "web" exists but lacks the last part, while "nothing.here" fails at
// its first part. Neither may log, unlike a value of the wrong type.
TEST_F(SettingsTest, MissingKeysGiveTheDefaultQuietly) {
  EXPECT_EQ(settings.GetString("web.storePage", "none"), "none");
  EXPECT_EQ(settings.GetInt("nothing.here", 7), 7);
  EXPECT_FALSE(settings.Has("web.storePage"));
  EXPECT_TRUE(sink->Entries().empty());
}

TEST(SettingsArrays, NumberPartsIndexArraysAndCountSaysHowManyElements) {
  engine::Log log;
  auto sink = std::make_shared<engine::MemorySink>();
  log.AddSink(sink);
  engine::Settings settings(log);
  ASSERT_TRUE(settings.LoadText(R"({"list": [{"name": "a", "on": true}, {"name": "b"}], "plain": 3})", "b.json"));
  EXPECT_EQ(settings.Count("list"), 2u);
  EXPECT_EQ(settings.GetString("list.0.name"), "a");
  EXPECT_TRUE(settings.GetBool("list.0.on"));
  EXPECT_EQ(settings.GetString("list.1.name"), "b");
  EXPECT_EQ(settings.GetString("list.2.name", "none"), "none") << "past the end is missing";
  EXPECT_EQ(settings.GetString("list.x.name", "none"), "none") << "a word does not index an array";
  EXPECT_EQ(settings.Count("nothing"), 0u);
  // The setter walks the path by index as the getters do. If it put an object in place of the
  // array, Count would no longer be 2.
  settings.SetString("list.1.name", "c");
  EXPECT_EQ(settings.GetString("list.1.name"), "c") << "a setter keeps the array";
  EXPECT_EQ(settings.Count("list"), 2u);
  // Has to stand before Count("plain"), which adds an entry. Up to here even the index past the
  // end and the word used as an index were quiet.
  EXPECT_TRUE(sink->Entries().empty());
  // Count gives 0 both for a missing key and for a value that is no array, but just the second is
  // an error and is logged.
  EXPECT_EQ(settings.Count("plain"), 0u);
  ASSERT_EQ(sink->Entries().size(), 1u);
  EXPECT_EQ(sink->Entries()[0].message, "settings: b.json: plain: expected an array, found a number");
}

struct WrongCase {
  const char* name;
  const char* key;
  const char* kind;  // which getter
  const char* says;
};

// SettingsTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SettingsWrongType : public SettingsTest, public ::testing::WithParamInterface<WrongCase> {};

// The defaults differ from what is stored and from a zero value: -1 for numbers, true for the
// boolean. A getter that converted the value or returned an empty one would fail.
TEST_P(SettingsWrongType, GivesTheDefaultAndNamesFileAndKey) {
  const std::string kind = GetParam().kind;
  if (kind == "string") {
    EXPECT_EQ(settings.GetString(GetParam().key, "def"), "def");
  } else if (kind == "int") {
    EXPECT_EQ(settings.GetInt(GetParam().key, -1), -1);
  } else if (kind == "float") {
    EXPECT_EQ(settings.GetFloat(GetParam().key, -1.f), -1.f);
  } else {
    EXPECT_TRUE(settings.GetBool(GetParam().key, true));
  }
  const auto entries = sink->Entries();
  // One read gives exactly one entry, so a getter must not report both on the way down the path
  // and at its end.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
  EXPECT_EQ(entries[0].message, GetParam().says);
}

// 5000000000 is above 2147483647, the largest 32-bit integer, and 2.5 has a fraction, so neither
// is rounded or cut. In the last row the message names "name", where the walk met the string
// "vigil", and not the full key "name.first" that was asked for.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsWrongType,
    ::testing::Values(WrongCase{"NumberForString", "web.retries", "string",
                                "settings: build.json: web.retries: expected a string, found a number"},
                      WrongCase{"ObjectForString", "web", "string",
                                "settings: build.json: web: expected a string, found an object"},
                      WrongCase{"Fraction", "sim.half", "int",
                                "settings: build.json: sim.half: expected an integer within 32 bits, found 2.5"},
                      WrongCase{"Beyond32Bits", "sim.big", "int",
                                "settings: build.json: sim.big: expected an integer within 32 bits, found 5000000000"},
                      WrongCase{"StringForFloat", "name", "float",
                                "settings: build.json: name: expected a number that fits a float, found a string"},
                      WrongCase{"NumberForBool", "sim.fillRate", "bool",
                                "settings: build.json: sim.fillRate: expected a boolean, found a number"},
                      WrongCase{"PathThroughAValue", "name.first", "string",
                                "settings: build.json: name: expected an object, found a plain value"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFileCase {
  const char* name;
  const char* text;
  // Just the beginning of the message, since the text after "not valid JSON: " is left open.
  const char* starts;
};

class SettingsBadFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(SettingsBadFile, IsReportedWithTheFileAndKeepsNoValues) {
  engine::Log log;
  auto sink = std::make_shared<engine::MemorySink>();
  log.AddSink(sink);
  engine::Settings settings(log);
  // Puts a value in first, so that the test can tell a failed load that clears the settings from
  // one that leaves the old values behind.
  settings.SetString("web.privacyPolicy", "https://old.example");
  EXPECT_FALSE(settings.LoadText(GetParam().text, "custom.json"));
  EXPECT_FALSE(settings.Has("web.privacyPolicy"));
  ASSERT_EQ(sink->Entries().size(), 1u);
  // With a start position of 0, rfind can match at the very beginning only, which makes this a
  // "starts with" test.
  EXPECT_EQ(sink->Entries()[0].message.rfind(GetParam().starts, 0), 0u) << sink->Entries()[0].message;
}

// Objects nested 300 deep ({"a": {"a": ...}}), past the limit of 256 levels.
std::string NestedObjects(int levels) {
  // For 2 levels the result is {"a": {"a": 1}}: each opening brace gets its closing one, so depth
  // is the sole reason to refuse the text.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a": )";
  text += "1";
  for (int i = 0; i < levels; ++i) text += "}";
  return text;
}
// BadFileCase keeps a bare pointer into this string, so it must live as long as the tests do;
// c_str() of a temporary would dangle.
const std::string kDeepSettings = NestedObjects(300);

// 1e400 is well-formed JSON but above the largest double, about 1.8e308, so it is reported by key
// and not as a syntax error. For the deep text the message shortens the path to its first six and
// last six parts.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsBadFile,
    ::testing::Values(BadFileCase{"NotJson", "{\"web\": ", "settings: custom.json: not valid JSON: "},
                      BadFileCase{"NotAnObject", "[1, 2]",
                                  "settings: custom.json: expected an object at the top, found an array"},
                      BadFileCase{"NumberBeyondDouble", R"({"web": {"retries": 1e400}})",
                                  "settings: custom.json: web.retries: expected a number that fits a double, found 1e400"},
                      BadFileCase{"TooDeep", kDeepSettings.c_str(),
                                  "settings: custom.json: a.a.a.a.a.a ... a.a.a.a.a.a: nested deeper than the limit of "
                                  "256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, AMissingFileIsNamed) {
  engine::Log log;
  auto sink = std::make_shared<engine::MemorySink>();
  log.AddSink(sink);
  engine::Settings settings(log);
  EXPECT_FALSE(settings.Load("/nonexistent/hv-settings.json"));
  ASSERT_EQ(sink->Entries().size(), 1u);
  EXPECT_EQ(sink->Entries()[0].message, "settings: /nonexistent/hv-settings.json: cannot be read");
}

TEST(SettingsFile, SetCreatesThePathAndReplacesPlainValuesOnIt) {
  engine::Log log;
  engine::Settings settings(log);
  settings.SetString("a.b.c", "x");
  settings.SetInt("n", 4);
  // "n" holds the plain value 4 at this point. A setter replaces it with an object to make room
  // for "m", whereas a getter on such a path reports an error.
  settings.SetString("n.m", "deeper");
  EXPECT_EQ(settings.GetString("a.b.c"), "x");
  EXPECT_EQ(settings.GetString("n.m"), "deeper");
}

TEST(SettingsFile, TheEngineReadsTheFileItIsGiven) {
  const testing_support::TempDir dir;
  const auto file = dir.path / "build.json";
  {
    // The inner block closes the stream, so the text is on disk before the engine reads it.
    std::ofstream out(file);
    out << R"({"startup": {"chain": "connectivity"}})";
  }
  engine::EngineConfig cfg = testing_support::TestConfig();
  cfg.settingsFile = file;
  engine::Engine e(cfg);
  EXPECT_EQ(e.settings().GetString("startup.chain"), "connectivity");
  EXPECT_EQ(e.settings().File(), file.string());
}

TEST(SettingsFile, ASinkInTheConfigHearsWhyTheFileWasNotRead) {
  const auto file = std::filesystem::temp_directory_path() / "hv-settings-engine-bad-test.json";
  // The temporary stream is closed at the end of this statement, before the engine opens the file.
  std::ofstream(file) << "[1, 2]";
  engine::EngineConfig cfg = testing_support::TestConfig();
  cfg.settingsFile = file;
  auto sink = std::make_shared<engine::MemorySink>();
  // The sink goes in through the config because the file is read inside the engine's constructor;
  // one added afterwards would miss the message.
  cfg.logSinks.push_back(sink);
  engine::Engine e(cfg);
  EXPECT_TRUE(sink->ContainsSubstring("settings: " + file.string() + ": expected an object at the top"));
  EXPECT_EQ(e.settings().File(), "") << "nothing was read";
  std::filesystem::remove(file);
}

TEST(SettingsFile, WithoutAFileTheEngineReadsTheShippedSettings) {
  engine::Engine e(testing_support::TestConfig());
  EXPECT_EQ(e.settings().File(), (e.AssetsDir() / "settings" / "build.json").string());
  // Checks that the key is there and not its value, so the shipped text can change without
  // breaking the test.
  EXPECT_TRUE(e.settings().Has("web.privacyPolicy"));
}

}  // namespace
