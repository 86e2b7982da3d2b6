// Atomic file replacement: the new bytes replace the old whole, the folder is made when
// missing, and the only files left beside the target are its lock; a dead writer's temporary
// is cleared by the next write. Concurrent writers and planted links: PrefsTest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/AtomicWrite.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

TEST(WriteFileAtomically, ReplacesTheFileWholeAndLeavesOnlyItsLock) {
  testing_support::TempDir dir;
  const auto file = dir.path / "cache" / "doc.json";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "a longer first version").ok());
  auto written = engine::WriteFileAtomically(file, "second");
  ASSERT_TRUE(written.ok()) << written.error;
  EXPECT_TRUE(written.warning.empty()) << written.warning;
  EXPECT_EQ(ReadText(file), "second");
  EXPECT_EQ(Names(file.parent_path()), (std::set<std::string>{"doc.json", "doc.json.lock"}));
}

TEST(WriteFileAtomically, ClearsTheTemporaryOfAWriterThatDied) {
  testing_support::TempDir dir;
  const auto file = dir.path / "doc.json";
  std::ofstream(dir.path / "doc.json.tmp-4242-0badf00d") << "half a wri";
  std::ofstream(dir.path / "doc.json.other") << "not ours";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "{}").ok());
  EXPECT_EQ(Names(dir.path), (std::set<std::string>{"doc.json", "doc.json.lock", "doc.json.other"}));
}

TEST(WriteFileAtomically, AFailureNamesThePathAndKeepsTheOldFile) {
  testing_support::TempDir dir;
  const auto file = dir.path / "doc.json";
  std::ofstream(file) << "old";
  fs::create_directory(dir.path / "doc.json.lock");  // the lock cannot be taken
  auto written = engine::WriteFileAtomically(file, "new");
  EXPECT_FALSE(written.ok());
  EXPECT_NE(written.error.find((dir.path / "doc.json.lock").string()), std::string::npos) << written.error;
  EXPECT_EQ(ReadText(file), "old");
}

}  // namespace
