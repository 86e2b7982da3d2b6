// Log: fan-out to sinks, one entry per message, sink failures isolated, threads.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using testing_support::TempDir;

// Opened in binary mode so the text is compared byte for byte, without any translation of line
// ends.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string ReadStream(std::FILE* f) {
  // After the sink's writes the position is at the end, so reading without this would give
  // nothing. C also requires repositioning between writing to a stream and reading from it.
  std::rewind(f);
  std::string text;
  char buf[256];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  return text;
}

class ThrowingSink : public LogSink {
 public:
  void Write(LogLevel, std::string_view) override { throw std::runtime_error("sink broke"); }
};

TEST(LogTest, MemorySinkKeepsLevelAndMessageInOrder) {
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(sink);
  log.Info("one");
  log.Warning("two");
  log.Error("three");
  auto entries = sink->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[2].level, LogLevel::Error);
  EXPECT_EQ(entries[2].message, "three");
}

TEST(LogTest, MemorySinkMatchesWholeMessagesOrParts) {
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(sink);
  log.Info("prefs: saved");
  log.Info("prefs: saved");
  log.Info("prefs: saved twice");
  EXPECT_TRUE(sink->Contains("prefs: saved"));
  EXPECT_FALSE(sink->Contains("prefs"));
  EXPECT_TRUE(sink->ContainsSubstring("twice"));
  EXPECT_FALSE(sink->ContainsSubstring("thrice"));
  // Two, not three: "prefs: saved twice" contains the text but is a different whole message.
  EXPECT_EQ(sink->Count("prefs: saved"), 2);
  sink->Clear();
  EXPECT_TRUE(sink->Entries().empty());
  EXPECT_FALSE(sink->Contains("prefs: saved"));
}

TEST(LogTest, MultiLineMessageIsOneEntry) {
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(sink);
  log.Error("first\nsecond");
  ASSERT_EQ(sink->Entries().size(), 1u);
  EXPECT_TRUE(sink->Contains("first\nsecond"));
}

TEST(LogTest, ConsoleSendsInfoPlainAndProblemsPrefixedToErr) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(out && err);
  {
    Log log;
    // The sink borrows the two streams. The test reads and closes them after the log and its sink
    // are gone, so the sink must not close them itself.
    log.AddSink(std::make_shared<ConsoleSink>(out, err));
    log.Info("hello");
    log.Warning("careful");
    log.Error("broken");
  }
  EXPECT_EQ(ReadStream(out), "hello\n");
  EXPECT_EQ(ReadStream(err), "warning: careful\nerror: broken\n");
  std::fclose(out);
  std::fclose(err);
}

TEST(LogTest, FileSinkAppendsOneFlushedLinePerMessage) {
  TempDir dir;
  // The file already holds a line when the sink opens it, which tells appending from truncating.
  auto file = dir.Path() / "run.log";
  { std::ofstream(file) << "info earlier run\n"; }
  Log log;
  auto sink = std::make_shared<FileSink>(file);
  log.AddSink(sink);
  log.Info("started");
  // Line feed, carriage return and control byte must come out as visible escapes, so that one
  // message stays one line: the file gets the characters \n, \r and \x01 spelled out.
  log.Warning("two\nlines\r\x01");
  // Read while the sink is still open: each line must already be on disk.
  EXPECT_EQ(ReadText(file), "info earlier run\ninfo started\nwarning two\\nlines\\r\\x01\n");
  log.Error("done");
  EXPECT_EQ(ReadText(file), "info earlier run\ninfo started\nwarning two\\nlines\\r\\x01\nerror done\n");
}

TEST(LogTest, FileSinkThatCannotOpenNamesTheFile) {
  TempDir dir;
  // The folder "missing" is never created, so opening a file in it fails.
  auto file = dir.Path() / "missing" / "run.log";
  try {
    FileSink sink(file);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

TEST(LogTest, ThrowingSinkDoesNotStopTheOthers) {
  Log log;
  auto sink = std::make_shared<MemorySink>();
  // Added before the memory sink, so the exception is thrown before the other sink has had its
  // turn.
  log.AddSink(std::make_shared<ThrowingSink>());
  log.AddSink(sink);
  EXPECT_NO_THROW(log.Warning("still here"));
  EXPECT_NO_THROW(log.Info("and again"));
  EXPECT_TRUE(sink->Contains("still here"));
  EXPECT_TRUE(sink->Contains("and again"));
}

TEST(LogTest, RemovedAndClearedSinksGetNothing) {
  Log log;
  auto kept = std::make_shared<MemorySink>();
  auto removed = std::make_shared<MemorySink>();
  log.AddSink(kept);
  log.AddSink(removed);
  // Sinks are identified by address; the test's own shared pointer keeps this one alive so it can
  // be inspected afterwards.
  log.RemoveSink(removed.get());
  log.Info("a");
  EXPECT_TRUE(kept->Contains("a"));
  EXPECT_TRUE(removed->Entries().empty());
  log.ClearSinks();
  log.Info("b");
  EXPECT_FALSE(kept->Contains("b"));
  EXPECT_NO_THROW(log.Info("no sinks at all"));
}

TEST(LogTest, SinkThatLogsAgainDoesNotDeadlock) {
  class Echo : public LogSink {
   public:
    explicit Echo(Log& log) : log_(log) {}
    // Logs from within a delivery. A lock held across Write that is not recursive would block
    // here, and delivering the nested message in the usual way would call this sink again without
    // end.
    void Write(LogLevel, std::string_view) override { log_.Info("echo"); }

   private:
    Log& log_;
  };
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(std::make_shared<Echo>(log));
  log.AddSink(sink);
  log.Info("original");
  EXPECT_TRUE(sink->Contains("original"));
  // The nested message reaches no sink at all, which is what ends the recursion.
  EXPECT_FALSE(sink->Contains("echo"));
}

TEST(LogTest, WorkerThreadsLoseNoMessages) {
  Log log;
  auto sink = std::make_shared<MemorySink>();
  log.AddSink(sink);
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The worker number is captured by value because the loop goes on changing t while the threads
    // run. The log can be captured by reference, since the threads are joined before it goes away.
    threads.emplace_back([&log, t] {
      for (int i = 0; i < kEach; ++i) log.Info("worker " + std::to_string(t));
    });
  }
  for (auto& th : threads) th.join();
  // Counting per worker, 500 each out of 2000, shows whose messages were lost, where a total would
  // not.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(sink->Count("worker " + std::to_string(t)), kEach);
}

}  // namespace
}  // namespace engine
