// Capped reads: whole files within the cap, files over it refused before they are read (and
// files that report no size stopped one byte past it), what is not a regular file refused
// without blocking, and every reader of outside files refusing a file over its cap by name.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/FileRead.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using engine::ReadFailure;
using engine::ReadFileCapped;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A file of `size` zero bytes that takes no disk space.
void WriteSparse(const fs::path& file, std::size_t size) {
  fs::create_directories(file.parent_path());
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  ::close(fd);
}

TEST(ReadFileCapped, AFileUpToTheCapIsReadWhole) {
  testing_support::TempDir dir;
  const auto file = dir.path / "ten";
  WriteText(file, "0123456789");
  auto read = ReadFileCapped(file, 10);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.bytes, "0123456789");

  read = ReadFileCapped(file, 9);
  EXPECT_EQ(read.failure, ReadFailure::TooLarge);
  EXPECT_EQ(read.error, "larger than the limit of 9 bytes");
  EXPECT_TRUE(read.bytes.empty());
}

TEST(ReadFileCapped, AFileThatReportsNoSizeStopsOnePastTheCap) {
  ASSERT_EQ(fs::file_size("/proc/self/maps"), 0u);  // the kernel makes it up as it is read
  auto read = ReadFileCapped("/proc/self/maps", 16);
  EXPECT_EQ(read.failure, ReadFailure::TooLarge);
  read = ReadFileCapped("/proc/self/maps", std::size_t{64} << 20);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_FALSE(read.bytes.empty());
}

TEST(ReadFileCapped, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
  testing_support::TempDir dir;
  const auto fifo = dir.path / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);  // no writer: a plain open would wait for one
  WriteText(dir.path / "plain", "x");
  struct Case {
    fs::path path;
    ReadFailure failure;
    const char* error;
  };
  const std::vector<Case> cases = {
      {fifo, ReadFailure::NotAFile, "not a regular file"},
      {dir.path, ReadFailure::NotAFile, "not a regular file"},
      {"/dev/zero", ReadFailure::NotAFile, "not a regular file"},  // endless
      {dir.path / "missing", ReadFailure::Missing, "No such file or directory"},
      {dir.path / "plain" / "below", ReadFailure::Missing, "Not a directory"},
  };
  for (const auto& c : cases) {
    auto read = ReadFileCapped(c.path, 1024);
    EXPECT_EQ(read.failure, c.failure) << c.path;
    EXPECT_EQ(read.error, c.error) << c.path;
  }
}

TEST(ReadFileCapped, CapsAreStatedInTheirLargestWholeUnit) {
  EXPECT_EQ(engine::TooLargeText(std::size_t{16} << 20), "larger than the limit of 16 MiB");
  EXPECT_EQ(engine::TooLargeText(64 * 1024), "larger than the limit of 64 KiB");
  EXPECT_EQ(engine::TooLargeText(1000), "larger than the limit of 1000 bytes");
}

// Every reader of outside files, given a file one byte over its cap.
struct CapCase {
  const char* reader;
  const char* file;  // under the test's folder
  std::size_t cap;
  std::string (*read)(const fs::path& dir, const fs::path& file);  // the message the reader gives
  const char* says;                                                // {file}: the file's full path
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.reader; }

std::string StageScene(const fs::path& dir, const fs::path& file) {
  auto cfg = testing_support::TestConfig();
  cfg.assetsDir = dir;
  testing_support::TestEngine t({}, cfg, true);
  engine::StagedScene staged;
  std::string error;
  engine::StageSceneFile(t.engine, file, staged, error);
  return error;
}

std::string ReadBuild(const fs::path&, const fs::path& file) {
  std::vector<std::string> names;
  std::string error;
  engine::ReadBuildList(file, names, error);
  return error;
}

// The one line a reader logs.
template <class Read>
std::string Logged(Read read) {
  engine::Log log;
  auto sink = std::make_shared<engine::MemorySink>();
  log.AddSink(sink);
  read(log);
  auto entries = sink->Entries();
  return entries.size() == 1 ? entries[0].message : fmt::format("{} log lines", entries.size());
}

std::string LoadSettings(const fs::path&, const fs::path& file) {
  return Logged([&](engine::Log& log) { (void)engine::Settings(log).Load(file); });
}

std::string LoadPrefs(const fs::path&, const fs::path& file) {
  return Logged([&](engine::Log& log) { engine::Prefs(file, log).Load(); });
}

class ReaderCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(ReaderCaps, AFileOverTheCapIsRefusedNamingTheFileAndTheCap) {
  testing_support::TempDir dir;
  const auto file = dir.path / GetParam().file;
  WriteSparse(file, GetParam().cap + 1);
  EXPECT_EQ(GetParam().read(dir.path, file),
            fmt::format(fmt::runtime(GetParam().says), fmt::arg("file", file.string())));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ReaderCaps,
    ::testing::Values(
        CapCase{"SceneFile", "scenes/Big.json", std::size_t{16} << 20, StageScene,
                "scenes/Big.json: cannot read the file: larger than the limit of 16 MiB"},
        CapCase{"BuildList", "scenes/build.json", std::size_t{1} << 20, ReadBuild,
                "{file}: cannot read the file: larger than the limit of 1 MiB"},
        CapCase{"Settings", "settings/build.json", std::size_t{1} << 20, LoadSettings,
                "settings: {file}: cannot be read: larger than the limit of 1 MiB"},
        CapCase{"Prefs", "prefs.json", std::size_t{16} << 20, LoadPrefs,
                "prefs: {file}: cannot read: larger than the limit of 16 MiB; starting with defaults, and it will "
                "not be saved over"}),
    [](const ::testing::TestParamInfo<CapCase>& info) { return std::string(info.param.reader); });

}  // namespace
