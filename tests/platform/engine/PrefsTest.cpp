// Prefs: typed round trips through the file, defaults, corrupt files set aside, and saves
// that survive being killed at any moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempDir;

// Binary mode keeps the bytes exact for comparisons. A missing file reads as an empty string, so
// tests that care about existence check it separately.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs. Existing content is replaced.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The suffix is appended to the whole name, so prefs.json with .tmp becomes prefs.json.tmp; the
// old extension stays.
fs::path WithSuffix(fs::path file, const char* suffix) {
  file += suffix;
  return file;
}

// Each test gets its own folder and log. dir_ has to be declared before file_, which is built from
// its path. The constructor body runs after all members are initialized, so it can use sink_ even
// though that is declared last.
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
  // The default of 42 is not among the values, so a key lost on the way cannot pass for a stored
  // one.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(again.GetInt("k" + std::to_string(i), 42), values[i]);
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(PrefsTest, FloatsRoundTripBitExactly) {
  // These cover fractions with no exact binary form, negative zero, the extremes of the range and
  // a denormal. JSON has no number for infinity or NaN, so those must survive in some other form.
  const float values[] = {0.1f, 0.5f, -0.f, 1.f / 3.f, FLT_MAX, -FLT_MIN, 1e-45f, HUGE_VALF, -HUGE_VALF, std::nanf("")};
  constexpr int kCount = sizeof values / sizeof values[0];
  Prefs prefs(file_, log_);
  for (int i = 0; i < kCount; ++i) prefs.SetFloat("f" + std::to_string(i), values[i]);
  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  for (int i = 0; i < kCount; ++i) {
    float got = again.GetFloat("f" + std::to_string(i), 42.f);
    // NaN compares unequal to itself, so only its being NaN is checked, not its bits.
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(got)) << i;
    } else {
      // Comparing bits tells -0.f from 0.f, which the ordinary comparison treats as equal.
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
  // The empty string must come back as itself and not as "def": stored but empty is different from
  // missing.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(again.GetString("s" + std::to_string(i), "def"), values[i]);
}

TEST_F(PrefsTest, ReadsTheDocumentedFileFormat) {
  // Each key maps to an object with a single member, whose name gives the type and whose value is
  // the stored value.
  WriteText(file_, R"({"Coin": {"int": 5}, "Music": {"float": 0.5}, "Name": {"string": "x"}})");
  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_EQ(prefs.GetInt("Coin"), 5);
  EXPECT_EQ(prefs.GetFloat("Music"), 0.5f);
  EXPECT_EQ(prefs.GetString("Name"), "x");
  // Loading alone is not a change, so the store has nothing to save yet.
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
  // Getters do not convert between types: Music holds 0.5, yet asking for an int gives the default
  // 7 and not a rounded value.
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
  // A key has one value of one type. Setting the string discarded the int, so the int getter falls
  // back to its default, also after a reload.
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
  // Deleting a key that does not exist is allowed and does not hinder the save that follows.
  prefs.DeleteKey("never there");
  ASSERT_TRUE(prefs.Save());

  Prefs again(file_, log_);
  again.Load();
  EXPECT_FALSE(again.HasKey("a"));
  EXPECT_TRUE(again.HasKey("b"));
  again.DeleteAll();
  EXPECT_FALSE(again.HasKey("b"));
  ASSERT_TRUE(again.Save());
  // A third store reads the file afresh, which shows that DeleteAll reached the disk through Save
  // and not just the memory of the second one.
  Prefs third(file_, log_);
  third.Load();
  EXPECT_FALSE(third.HasKey("b"));
}

TEST_F(PrefsTest, NothingIsWrittenUntilSave) {
  {
    // This store goes out of scope with unsaved changes, to show that destruction does not save
    // them.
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
  // Neither the new value nor DeleteAll reaches the file without another Save, so its text is
  // still that of the first one.
  EXPECT_EQ(ReadText(file_), saved);
  // A finished save leaves no temporary file beside the real one.
  EXPECT_FALSE(fs::exists(WithSuffix(file_, ".tmp")));
}

TEST_F(PrefsTest, SaveCreatesTheMissingFolder) {
  // Two folder levels are missing here, so creating just the direct parent would not be enough.
  auto nested = dir_.Path() / "data" / "hollowvigil" / "prefs.json";
  Prefs prefs(nested, log_);
  prefs.SetInt("Coin", 3);
  ASSERT_TRUE(prefs.Save());
  Prefs again(nested, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Coin"), 3);
}

TEST_F(PrefsTest, MemoryOnlyStoreWritesNothing) {
  // An empty path makes a store without a file: Load finds nothing, and Save reports success
  // without touching the disk.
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
  // Load starts from the file alone and does not merge, so values set earlier and not saved are
  // lost.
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
  // The store stays dirty after a failed save, so the change is still known to be unsaved and a
  // later Save can try again.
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
  // Bytes are counted from 1: in {"Coin": {"int": }} the 18th is the closing brace that stands
  // where a value was expected.
  EXPECT_TRUE(sink_->Contains("prefs: " + file_.string() +
                              ": not valid JSON at byte 18; moved "
                              "aside to " +
                              file_.string() + ".corrupt, starting with defaults"))
      << (sink_->Entries().empty() ? "" : sink_->Entries()[0].message);
}

// The pointers are not copied, so the text behind them must outlive the tests. The table uses
// literals and one string at namespace scope.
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
  // An earlier copy already holds the .corrupt name, so each case also shows that the newest
  // corrupt file takes that name over.
  WriteText(aside, "an older corrupt file");
  WriteText(file_, c.content);

  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_FALSE(prefs.HasKey("Coin"));
  EXPECT_EQ(prefs.GetInt("Coin", 9), 9);
  // The bad file must be moved and not copied, which leaves the path free for the save at the end
  // of the test.
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(ReadText(aside), c.content);

  auto entries = sink_->Entries();
  // Each corrupt file gives exactly one warning, which carries the path, the problem and the place
  // it was moved to.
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

// Arrays nested 300 deep inside an entry, past the limit of 256 levels.
const std::string kDeepPrefs = R"({"Coin": {"int": )" + std::string(300, '[') + std::string(300, ']') + "}}";

// The table runs from text that does not parse, through wrong structure, to values that do not
// fit. 2147483648 and -2147483649 lie one past either end of a 32-bit int. 1e300 fits a double but
// not a float, while 1e400 fits neither and so gets a different message.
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
                      CorruptCase{"StringAsNumber", R"({"Coin": {"string": 5}})", "must be a string"},
                      CorruptCase{"NumberBeyondDouble", R"({"Coin": {"float": 1e400}})",
                                  "Coin.float: expected a number that fits a double, found 1e400"},
                      CorruptCase{"TooDeep", kDeepPrefs.c_str(), "nested deeper than the limit of 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, BadEntriesSetTheFileAsideButKeepTheGoodOnes) {
  // One bad entry stands between two good ones, so the warning must count 2 kept entries, and
  // reading must go on past the bad one.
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
  // The original file has been moved aside, so the two good entries exist only in memory until a
  // save writes them. That is why the store is dirty right after loading.
  EXPECT_TRUE(prefs.IsDirty());

  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Coin"), 5);
  EXPECT_EQ(sink_->Entries().size(), 1u);  // the rewritten file is clean
}

TEST_F(PrefsTest, UnreadableFileIsLeftInPlace) {
  // A folder cannot be read as a file at all, which is different from bad content: the store must
  // not move it aside.
  fs::create_directory(file_);  // a folder where the file should be
  Prefs prefs(file_, log_);
  prefs.Load();
  EXPECT_TRUE(sink_->ContainsSubstring(file_.string() + ": cannot read"));
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_FALSE(fs::exists(WithSuffix(file_, ".corrupt")));
}

// Something the store cannot read stands where the file should be. It is left alone, the game
// starts with defaults, and no save replaces it while it is there: it may hold the player's
// progress.
struct UnreadableCase {
  const char* name;
  // Puts the obstacle at the path. It runs before the store is created, so Load meets it on its
  // first try.
  void (*make)(const fs::path& file);
  const char* reason;
  bool readableByRoot = false;  // permissions do not stop root
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

void MakeFolder(const fs::path& file) { fs::create_directory(file); }
// The fatal assertions need a function returning void, which is also the signature the table's
// function pointer asks for.
void MakeFifo(const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }
// Reading the process's own memory file at offset 0 fails with an I/O error.
void MakeFailingRead(const fs::path& file) { fs::create_symlink("/proc/self/mem", file); }
void MakeOverTheCap(const fs::path& file) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0);
  // The size is 16 * 1048576 + 1 = 16777217 bytes, one more than the limit allows.
  EXPECT_EQ(::ftruncate(fd, (16 << 20) + 1), 0);  // sparse: no disk space taken
  ::close(fd);
}
void MakeNoPermission(const fs::path& file) {
  // The content is valid on purpose: a store that read it after all would have the key Coin, and
  // the test checks that it does not.
  WriteText(file, R"({"Coin": {"int": 500}})");
  fs::permissions(file, fs::perms::none);
}

// What stands at the path: its type, and its size or link target, to see it was not replaced.
std::string WhatStandsAt(const fs::path& file) {
  // symlink_status looks at the link itself, so the link to the memory file is reported as a link
  // and not as its target. Neither this nor the size query opens the file, so a file without
  // permissions can be described too.
  auto status = fs::symlink_status(file);
  std::string what = std::to_string(static_cast<int>(status.type()));
  if (fs::is_symlink(status)) return what + " -> " + fs::read_symlink(file).string();
  if (fs::is_regular_file(status)) return what + " of " + std::to_string(fs::file_size(file)) + " bytes";
  return what;
}

class PrefsUnreadableTest : public PrefsTest, public ::testing::WithParamInterface<UnreadableCase> {
 protected:
  // A FIFO with no writer blocks a plain open; a writer lets a stuck Load return so the test
  // fails instead of hanging.
  void LoadWithoutBlocking(Prefs& prefs) {
    // Load runs on another thread so that this one can give up waiting. The lambda refers to the
    // caller's store, so the thread has to finish before this function returns; both ways out make
    // sure of that.
    auto done = std::async(std::launch::async, [&] { prefs.Load(); });
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
    // Non-blocking mode matters here: opening a FIFO for writing when nobody reads it then fails
    // at once instead of blocking this thread as well.
    int fd = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK);
    done.wait();
    if (fd >= 0) ::close(fd);
    FAIL() << "Load blocked on " << file_;
  }
};

TEST_P(PrefsUnreadableTest, IsLeftAloneAndNeverSavedOver) {
  const auto& c = GetParam();
  // Only the permission case leaves readableByRoot false, so it alone is skipped for root. The
  // other obstacles stop any user.
  if (!c.readableByRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  c.make(file_);
  // Recorded after the obstacle is made and compared after the refused save, so a replaced or
  // resized file would show.
  const std::string before = WhatStandsAt(file_);

  Prefs prefs(file_, log_);
  LoadWithoutBlocking(prefs);
  EXPECT_FALSE(prefs.HasKey("Coin"));
  auto entries = sink_->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Warning);
  EXPECT_EQ(entries[0].message, "prefs: " + file_.string() + ": cannot read: " + c.reason +
                                    "; starting with defaults, and it will not be saved over");

  prefs.SetInt("Coin", 1);
  // The refusal is an error of its own, logged after the warning from Load, which is why the entry
  // count goes from one to two.
  EXPECT_FALSE(prefs.Save());
  entries = sink_->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].level, LogLevel::Error);
  EXPECT_EQ(entries[1].message,
            "prefs: cannot save " + file_.string() + ": the file there could not be read and would be lost");
  EXPECT_EQ(WhatStandsAt(file_), before);
  EXPECT_TRUE(prefs.IsDirty());

  // Once the player has moved it away, saving works again.
  fs::remove(file_);
  // The same store object can save now without another Load, so the refusal lasts only while the
  // unreadable thing is at the path. The value set before the refusal is what gets written.
  ASSERT_TRUE(prefs.Save());
  Prefs again(file_, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Coin"), 1);
}

// Each reason is matched as part of the full warning, so its wording must stay exact. The last two
// system errors come from the read and from the missing permission.
INSTANTIATE_TEST_SUITE_P(Files, PrefsUnreadableTest,
                         ::testing::Values(UnreadableCase{"Folder", MakeFolder, "not a regular file", true},
                                           UnreadableCase{"Fifo", MakeFifo, "not a regular file", true},
                                           UnreadableCase{"ReadFails", MakeFailingRead, "Input/output error", true},
                                           UnreadableCase{"OverTheCap", MakeOverTheCap,
                                                          "larger than the limit of 16 MiB", true},
                                           UnreadableCase{"NoPermission", MakeNoPermission, "Permission denied"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets a file's modification time (seconds since the epoch, UTC).
void SetModified(const fs::path& file, std::time_t when) {
  // utimensat takes the access time first and the modification time second; both get the same
  // value here.
  timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(PrefsTest, EveryCorruptFileSetAsideIsKept) {
  // Three corrupt files found one after another, all written in the same second: the newest
  // is "<file>.corrupt", the older ones are named by when they were written, with a counter.
  const std::string contents[] = {"{first", "{second", "{third"};
  for (const auto& content : contents) {
    // Round one leaves {first as .corrupt. Round two renames that to the stamped name and puts
    // {second in its place. Round three finds the stamped name taken, so {second gets the -2
    // ending and {third becomes .corrupt.
    WriteText(file_, content);
    // The same time for all three makes the stamped names collide, which is what forces the
    // counter.
    SetModified(file_, 1717243200);  // 2024-06-01 12:00:00 UTC
    Prefs prefs(file_, log_);
    prefs.Load();
  }
  const auto stamped = WithSuffix(file_, ".corrupt-20240601T120000Z");
  EXPECT_EQ(ReadText(WithSuffix(file_, ".corrupt")), "{third");
  EXPECT_EQ(ReadText(stamped), "{first");
  EXPECT_EQ(ReadText(WithSuffix(file_, ".corrupt-20240601T120000Z-2")), "{second");
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(dir_.Path()))
    if (entry.path().filename().string().rfind("prefs.json.corrupt", 0) == 0) ++copies;
  // Counting by prefix also catches a copy kept under a name the checks above do not look for.
  EXPECT_EQ(copies, 3);

  auto entries = sink_->Entries();
  ASSERT_EQ(entries.size(), 3u);
  // The second load is the first that has to rename an older copy, so its message names both
  // files. Byte 2 is the letter right after the brace, where a quoted key or a closing brace was
  // expected.
  EXPECT_EQ(entries[1].message, "prefs: " + file_.string() + ": not valid JSON at byte 2; moved aside to " +
                                    file_.string() + ".corrupt (the copy set aside before is kept as " +
                                    stamped.string() + "), starting with defaults");
}

// Reads the whole file, or nothing when it is not there.
std::optional<std::string> ReadIfThere(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A missing file is kept apart from an empty one. An empty file counts as torn below, while a
  // missing one is merely skipped.
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Two games on one data directory save at once; a third process reads the live file the whole
// time. Every read must be one whole save.
TEST_F(PrefsTest, TwoProcessesSavingIntoOneFolderNeverTearTheFile) {
  constexpr auto kRun = std::chrono::seconds(2);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      // The child logs to an object without a sink, and reports failure through its exit code
      // instead, since its memory is not shared with the parent.
      Log quiet;
      Prefs prefs(file_, quiet);
      bool allSaved = true;
      const auto end = std::chrono::steady_clock::now() + kRun;
      for (int i = 1; std::chrono::steady_clock::now() < end; ++i) {
        prefs.SetInt("Writer", w);
        // The length jumps between saves, from 4995 at i = 135 to 32 at i = 136, so writing over a
        // longer file in place would leave a tail behind. The letter differs for each writer.
        prefs.SetString("Payload", std::string(static_cast<std::size_t>(i * 37 % 5000), static_cast<char>('a' + w)));
        // Save stands on the left of && so that it is still called after an earlier failure.
        allSaved = prefs.Save() && allSaved;
      }
      ::_exit(allSaved ? 0 : 2);
    }
  }
  int reads = 0;
  int torn = 0;
  std::string firstTorn;
  const auto end = std::chrono::steady_clock::now() + kRun;
  while (std::chrono::steady_clock::now() < end) {
    auto text = ReadIfThere(file_);
    if (!text) continue;  // before the first save
    ++reads;
    // accept only checks the syntax and does not throw, so the loop can count bad reads and carry
    // on.
    if (!nlohmann::json::accept(*text)) {
      if (torn++ == 0) firstTorn = text->substr(0, 80);
    }
  }
  // Both children must have ended before the test returns and its folder goes away. Their exit
  // code is 0 only if every save succeeded.
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's save failed";
  }
  // Without enough reads, finding none torn would prove little.
  EXPECT_GT(reads, 100);
  EXPECT_EQ(torn, 0) << torn << " of " << reads << " reads could not be parsed, the first: " << firstTorn;
}

TEST_F(PrefsTest, ASaveWaitsItsTurnWhileAnotherHoldsTheLock) {
  const auto lockFile = WithSuffix(file_, ".lock");
  // This is the lock file that Save itself uses. A flock belongs to the open file description, so
  // this separate open blocks the store even though both are in one process.
  int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  Prefs prefs(file_, log_);
  prefs.SetInt("Coin", 7);
  auto saved = std::async(std::launch::async, [&] { return prefs.Save(); });
  // A timeout is the wanted result: after 300 milliseconds the save is still waiting for the lock.
  EXPECT_EQ(saved.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  EXPECT_FALSE(fs::exists(file_));
  ::flock(held, LOCK_UN);
  ::close(held);
  // get waits until the save has finished, so the file can be read back right after it.
  EXPECT_TRUE(saved.get());

  Prefs again(file_, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Coin"), 7);
}

TEST_F(PrefsTest, AHardLinkPlantedAtTheTemporaryNameIsNotWrittenThrough) {
  const auto victim = dir_.Path() / "victim";
  WriteText(victim, "precious");
  // Both names now refer to the same file, so opening the temporary name and writing into it would
  // overwrite the victim. Save must put a new file there instead.
  fs::create_hard_link(victim, WithSuffix(file_, ".tmp"));

  Prefs prefs(file_, log_);
  prefs.SetInt("Coin", 3);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(ReadText(victim), "precious");
  Prefs again(file_, log_);
  again.Load();
  EXPECT_EQ(again.GetInt("Coin"), 3);
}

TEST_F(PrefsTest, AStoreTooLargeToLoadAgainIsNotSaved) {
  Prefs prefs(file_, log_);
  prefs.SetInt("Coin", 1);
  ASSERT_TRUE(prefs.Save());
  const std::string saved = ReadText(file_);
  // The text alone is as long as the 16 MiB limit, so the key, quotes and braces around it push
  // the file over.
  prefs.SetString("Huge", std::string(16 << 20, 'x'));
  EXPECT_FALSE(prefs.Save());
  // The size has to be checked before the live file is touched, so the previous save is still
  // there unchanged.
  EXPECT_EQ(ReadText(file_), saved);
  auto entries = sink_->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Error);
  EXPECT_NE(entries[0].message.find("prefs: cannot save " + file_.string() + ": "), std::string::npos)
      << entries[0].message;
  EXPECT_NE(entries[0].message.find("larger than the limit of 16 MiB"), std::string::npos) << entries[0].message;
}

// A child saves in a tight loop and is killed at a random moment; whatever is on disk must be
// one complete save. The payload grows with the counter so a torn or mixed file shows.
TEST_F(PrefsTest, SaveKilledAtAnyMomentLeavesACompleteFile) {
  // The fixed seed repeats the same series of delays, though where in a save each kill lands still
  // depends on timing.
  std::minstd_rand rng(20240601);
  for (int round = 0; round < 30; ++round) {
    std::error_code ec;
    // Only the live file is removed. A temporary or lock file left by a killed child stays, so the
    // next round also has to save despite such leftovers.
    fs::remove(file_, ec);
    // The child writes one byte into this pipe after its first save, so the parent never kills it
    // before a complete file exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      Log quiet;
      Prefs prefs(file_, quiet);
      // The bound lets the child end by itself if nobody kills it.
      for (int i = 1; i < 200000; ++i) {
        prefs.SetInt("Counter", i);
        // Length and letter both follow from the counter: i = 5001 gives a single j, because 5001
        // % 5000 is 1 and 5001 % 26 is 9. The parent can therefore work out the expected text from
        // the counter alone.
        prefs.SetString("Payload", std::string(static_cast<std::size_t>(i % 5000), static_cast<char>('a' + i % 26)));
        if (!prefs.Save()) ::_exit(2);
        // One byte is enough, and writing just once keeps the child from ever blocking on a full
        // pipe.
        if (i == 1 && ::write(ready[1], "x", 1) != 1) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    // Bounded wait for the first save so a stuck child fails the test instead of hanging it.
    pollfd pfd{ready[0], POLLIN, 0};
    char byte = 0;
    // If the child exits early, poll wakes up on the closed pipe and read returns 0, so saved
    // stays false. This relies on the parent having closed its own write end.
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
    // The killed child has to be gone before the file is examined. How it ended is not checked, as
    // it may have finished its loop.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    Prefs prefs(file_, log_);
    prefs.Load();
    // The sink is shared by all rounds, so it must stay empty throughout. A torn file would be set
    // aside with a warning and show up here.
    ASSERT_TRUE(sink_->Entries().empty()) << "round " << round << ": " << sink_->Entries()[0].message;
    int counter = prefs.GetInt("Counter", -1);
    // The first save was confirmed through the pipe, so a counter below 1 means that a finished
    // save was lost.
    ASSERT_GE(counter, 1) << "round " << round;
    // Counter and payload must come from the same save; a mix of two would not match the
    // recomputed text.
    EXPECT_EQ(prefs.GetString("Payload"),
              std::string(static_cast<std::size_t>(counter % 5000), static_cast<char>('a' + counter % 26)))
        << "round " << round;
  }
}

TEST(EnginePrefs, TheDataFolderMovesBeforeTheFirstFrameAndTheOldOneIsLeftAlone) {
  TempDir before, after;
  WriteText(before.Path() / "prefs.json", R"({"Mode": {"int": 2}})");
  WriteText(after.Path() / "prefs.json", R"({"Mode": {"int": 1}})");
  EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.dataDir = before.Path();
  Engine e(cfg);
  // The test does not call Load, so this value shows that the engine itself read the file in the
  // configured folder.
  ASSERT_EQ(e.prefs().GetInt("Mode"), 2);
  // The switch comes before any Step. It must load the other file, since the 2 held in memory
  // would otherwise still be returned.
  e.UseDataDir(after.Path());
  EXPECT_EQ(e.prefs().GetInt("Mode"), 1) << "read from the new folder";
  e.prefs().SetInt("Mode", 0);
  ASSERT_TRUE(e.prefs().Save());
  EXPECT_EQ(e.config().dataDir, after.Path());
  // The old file is compared as text, so even rewriting the same value with different spacing
  // would fail.
  EXPECT_EQ(ReadText(before.Path() / "prefs.json"), R"({"Mode": {"int": 2}})");
  Prefs reread(after.Path() / "prefs.json", e.log());
  reread.Load();
  // The saved 0 is also what GetInt gives by default, so -1 is passed here to tell a stored value
  // from a missing key.
  EXPECT_EQ(reread.GetInt("Mode", -1), 0) << "saved in the new folder";
}

}  // namespace
}  // namespace engine
