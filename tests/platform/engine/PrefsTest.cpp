// Prefs: typed round trips through the file, defaults, corrupt files set aside, and saves
// that survive being killed at any moment.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Prefs.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

fs::path WithSuffix(fs::path file, const char* suffix) {
  file += suffix;
  return file;
}

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() { log_.AddSink(sink_); }

  TempDir dir_;
  fs::path file_ = dir_.Path() / "prefs.json";
  Log log_;
  std::shared_ptr<MemorySink> sink_ = std::make_shared<MemorySink>();
};

TEST_F(PrefsTest, IntsRoundTripThroughTheFile) {
  const int values[] = {0, 5, -1, INT_MIN, INT_MAX};
  Prefs prefs(file_, log_);
  for (int i = 0; i < 5; ++i) prefs.SetInt("k" + std::to_string(i), values[i]);
  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(again.GetInt("k" + std::to_string(i), 42), values[i]);
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(PrefsTest, FloatsRoundTripBitExactly) {
  const float values[] = {0.1f, 0.5f, -0.f, 1.f / 3.f, FLT_MAX, -FLT_MIN, 1e-45f, HUGE_VALF, -HUGE_VALF, std::nanf("")};
  constexpr int kCount = sizeof values / sizeof values[0];
  Prefs prefs(file_, log_);
  for (int i = 0; i < kCount; ++i) prefs.SetFloat("f" + std::to_string(i), values[i]);
  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  for (int i = 0; i < kCount; ++i) {
    float got = again.GetFloat("f" + std::to_string(i), 42.f);
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(got)) << i;
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(values[i])) << i;
    }
  }
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(PrefsTest, StringsRoundTripThroughTheFile) {
  const std::string values[] = {"", "plain", "quote \" and \\ back", "two\nlines", "Ünïcødé ☠"};
  Prefs prefs(file_, log_);
  for (int i = 0; i < 5; ++i) prefs.SetString("s" + std::to_string(i), values[i]);
  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(again.GetString("s" + std::to_string(i), "def"), values[i]);
}

TEST_F(PrefsTest, ReadsTheDocumentedFileFormat) {
  WriteText(file_, R"({"Coin": {"int": 5}, "Music": {"float": 0.5}, "Name": {"string": "x"}})");
  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("Coin"), 5);
  EXPECT_EQ(prefs.GetFloat("Music"), 0.5f);
  EXPECT_EQ(prefs.GetString("Name"), "x");
  EXPECT_FALSE(prefs.IsDirty());
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(PrefsTest, MissingAndMistypedKeysGiveTheDefault) {
  Prefs prefs(file_, log_);
  prefs.SetInt("Coin", 5);
  prefs.SetFloat("Music", 0.5f);
  prefs.SetString("Name", "x");
  EXPECT_EQ(prefs.GetInt("Nothing", 7), 7);
  EXPECT_EQ(prefs.GetInt("Nothing"), 0);
  EXPECT_EQ(prefs.GetFloat("Nothing", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("Nothing", "d"), "d");
  EXPECT_EQ(prefs.GetInt("Music", 7), 7);
  EXPECT_EQ(prefs.GetInt("Name", 7), 7);
  EXPECT_EQ(prefs.GetFloat("Coin", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetFloat("Name", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("Coin", "d"), "d");
  EXPECT_EQ(prefs.GetString("Music", "d"), "d");
}

TEST_F(PrefsTest, SettingAKeyReplacesItsType) {
  Prefs prefs(file_, log_);
  prefs.SetInt("Key", 5);
  prefs.SetString("Key", "now text");
  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Key", -1), -1);
  EXPECT_EQ(again.GetString("Key"), "now text");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
  Prefs prefs(file_, log_);
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  EXPECT_TRUE(prefs.HasKey("a"));
  prefs.DeleteKey("a");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", -1), -1);
  prefs.DeleteKey("never there");
  ASSERT_TRUE(prefs.Save());

  Prefs again(file_, log_);
  again.Load();
  EXPECT_FALSE(again.HasKey("a"));
  EXPECT_TRUE(again.HasKey("b"));
  again.DeleteAll();
  EXPECT_FALSE(again.HasKey("b"));
  ASSERT_TRUE(again.Save());
  Prefs third(file_, log_);
  third.Load();
  EXPECT_FALSE(third.HasKey("b"));
}

TEST_F(PrefsTest, NothingIsWrittenUntilSave) {
  {
    Prefs prefs(file_, log_);
    prefs.SetInt("Coin", 5);
    EXPECT_TRUE(prefs.IsDirty());
  }
  EXPECT_FALSE(fs::exists(file_));

  Prefs prefs(file_, log_);
  prefs.SetInt("Coin", 5);
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(prefs.IsDirty());
  const std::string saved = ReadText(file_);
  prefs.SetInt("Coin", 6);
  prefs.DeleteAll();
  EXPECT_EQ(ReadText(file_), saved);
  EXPECT_FALSE(fs::exists(WithSuffix(file_, ".tmp")));
}

TEST_F(PrefsTest, SaveCreatesTheMissingFolder) {
  auto nested = dir_.Path() / "data" / "hollowvigil" / "prefs.json";
  Prefs prefs(nested, log_);
  prefs.SetInt("Coin", 3);
  ASSERT_TRUE(prefs.Save());
  Prefs again(nested, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Coin"), 3);
}

TEST_F(PrefsTest, MemoryOnlyStoreWritesNothing) {
  Prefs prefs({}, log_);
  prefs.Load();
  prefs.SetInt("Coin", 3);
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.GetInt("Coin"), 3);
  EXPECT_TRUE(prefs.File().empty());
  EXPECT_TRUE(fs::is_empty(dir_.Path()));
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStoreWithoutWarning) {
  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_FALSE(prefs.HasKey("Coin"));
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(PrefsTest, LoadReplacesWhatWasInMemory) {
  WriteText(file_, R"({"Coin": {"int": 5}})");
  Prefs prefs(file_, log_);
  prefs.SetInt("Unsaved", 1);
  prefs.Load();
  EXPECT_FALSE(prefs.HasKey("Unsaved"));
  EXPECT_EQ(prefs.GetInt("Coin"), 5);
}

TEST_F(PrefsTest, FailedSaveNamesTheFileAndKeepsChanges) {
  // A regular file where the folder should be: the save cannot happen, whoever runs the test.
  WriteText(dir_.Path() / "blocker", "x");
  auto file = dir_.Path() / "blocker" / "prefs.json";
  Prefs prefs(file, log_);
  prefs.SetInt("Coin", 5);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.IsDirty());
  EXPECT_EQ(prefs.GetInt("Coin"), 5);
  auto entries = sink_->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Error);
  EXPECT_NE(entries[0].message.find(file.string()), std::string::npos) << entries[0].message;
}

TEST_F(PrefsTest, ExactWarningForBadJson) {
  WriteText(file_, R"({"Coin": {"int": }})");
  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_TRUE(sink_->Contains("prefs: " + file_.string() +
                              ": not valid JSON at byte 18; moved "
                              "aside to " +
                              file_.string() + ".corrupt, starting with defaults"))
      << (sink_->Entries().empty() ? "" : sink_->Entries()[0].message);
}

struct CorruptCase {
  const char* name;
  const char* content;
  const char* problem;  // part of the warning that says what is wrong
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, FileIsSetAsideWithAWarningAndDefaultsUsed) {
  const auto& c = GetParam();
  const auto aside = WithSuffix(file_, ".corrupt");
  WriteText(aside, "an older corrupt file");
  WriteText(file_, c.content);

  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_FALSE(prefs.HasKey("Coin"));
  EXPECT_EQ(prefs.GetInt("Coin", 9), 9);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(ReadText(aside), c.content);

  auto entries = sink_->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Warning);
  const auto& message = entries[0].message;
  EXPECT_NE(message.find(file_.string() + ":"), std::string::npos) << message;
  EXPECT_NE(message.find(c.problem), std::string::npos) << message;
  EXPECT_NE(message.find("moved aside to " + aside.string()), std::string::npos) << message;

  // The next save starts a clean file and leaves the set-aside copy alone.
  prefs.SetInt("Coin", 1);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(ReadText(aside), c.content);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorruptTest,
    ::testing::Values(CorruptCase{"TruncatedJson", R"({"Coin": {"int": 5)", "not valid JSON at byte"},
                      CorruptCase{"Empty", "", "not valid JSON at byte"},
                      CorruptCase{"TopLevelArray", R"([{"Coin": {"int": 5}}])", "expected a JSON object"},
                      CorruptCase{"BareValue", R"({"Coin": 5})", "entry \"Coin\": expected"},
                      CorruptCase{"TwoTypes", R"({"Coin": {"int": 5, "float": 1.0}})", "2 members"},
                      CorruptCase{"UnknownType", R"({"Coin": {"bool": true}})", "unknown type \"bool\""},
                      CorruptCase{"IntTooBig", R"({"Coin": {"int": 2147483648}})", "outside the 32-bit range"},
                      CorruptCase{"IntTooSmall", R"({"Coin": {"int": -2147483649}})", "outside the 32-bit"},
                      CorruptCase{"IntWithFraction", R"({"Coin": {"int": 1.5}})", "must be a whole number"},
                      CorruptCase{"FloatAsWord", R"({"Coin": {"float": "loud"}})", "must be a number"},
                      CorruptCase{"FloatTooBig", R"({"Coin": {"float": 1e300}})", "outside the float range"},
                      CorruptCase{"StringAsNumber", R"({"Coin": {"string": 5}})", "must be a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, BadEntriesSetTheFileAsideButKeepTheGoodOnes) {
  const std::string content = R"({"Coin": {"int": 5}, "Bad": {"bool": true}, "Name": {"string": "x"}})";
  WriteText(file_, content);
  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("Coin"), 5);
  EXPECT_EQ(prefs.GetString("Name"), "x");
  EXPECT_FALSE(prefs.HasKey("Bad"));
  EXPECT_EQ(ReadText(WithSuffix(file_, ".corrupt")), content);
  EXPECT_TRUE(sink_->ContainsSubstring("entry \"Bad\": unknown type \"bool\""));
  EXPECT_TRUE(sink_->ContainsSubstring("keeping 2 valid entries"));
  EXPECT_TRUE(prefs.IsDirty());

  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Coin"), 5);
  EXPECT_EQ(sink_->Entries().size(), 1u);  // the rewritten file is clean
}

TEST_F(PrefsTest, UnreadableFileIsLeftInPlace) {
  fs::create_directory(file_);  // a folder where the file should be
  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_TRUE(sink_->ContainsSubstring(file_.string() + ": cannot read"));
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_FALSE(fs::exists(WithSuffix(file_, ".corrupt")));
}

// A child saves in a tight loop and is killed at a random moment; whatever is on disk must be
// one complete save. The payload grows with the counter so a torn or mixed file shows.
TEST_F(PrefsTest, SaveKilledAtAnyMomentLeavesACompleteFile) {
  std::minstd_rand rng(20240601);
  for (int round = 0; round < 30; ++round) {
    std::error_code ec;
    fs::remove(file_, ec);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      Log quiet;
      Prefs prefs(file_, quiet);
      for (int i = 1; i < 200000; ++i) {
        prefs.SetInt("Counter", i);
        prefs.SetString("Payload", std::string(static_cast<std::size_t>(i % 5000), static_cast<char>('a' + i % 26)));
        if (!prefs.Save()) ::_exit(2);
        if (i == 1 && ::write(ready[1], "x", 1) != 1) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    // Bounded wait for the first save so a stuck child fails the test instead of hanging it.
    pollfd pfd{ready[0], POLLIN, 0};
    char byte = 0;
    bool saved = ::poll(&pfd, 1, 30000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!saved) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      FAIL() << "round " << round << ": child never saved";
    }
    ::usleep(static_cast<useconds_t>(rng() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    Prefs prefs(file_, log_);
    prefs.Load();
    ASSERT_TRUE(sink_->Entries().empty()) << "round " << round << ": " << sink_->Entries()[0].message;
    int counter = prefs.GetInt("Counter", -1);
    ASSERT_GE(counter, 1) << "round " << round;
    EXPECT_EQ(prefs.GetString("Payload"),
              std::string(static_cast<std::size_t>(counter % 5000), static_cast<char>('a' + counter % 26)))
        << "round " << round;
  }
}

}  // namespace
}  // namespace engine
