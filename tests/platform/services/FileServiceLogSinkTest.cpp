// The service log's file sink (--service-log): one flushed line per entry, a file it cannot
// write named in the error.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/services/FileServiceLogSink.h"
#include "support/TempDir.h"

namespace {

TEST(FileServiceLogSink, WritesOneLinePerEntryAndReplacesAnOldFile) {
  testing_support::TempDir dir;
  const auto file = dir.path / "services.log";
  std::ofstream(file) << "old run\n";
  std::string error;
  auto sink = services::FileServiceLogSink::Open(file.string(), error);
  ASSERT_TRUE(sink) << error;
  services::ServiceLog log;
  log.AddSink(sink);
  log.AddSecret("s3cr3t-key");
  log.Call("mediation", "SetSdkKey s3cr3t-key");
  log.Notification("mediation", "started");
  std::stringstream read;
  read << std::ifstream(file).rdbuf();  // flushed: readable while the sink is open
  EXPECT_EQ(read.str(), "[-] call mediation SetSdkKey ***\n[-] note mediation started\n");
}

TEST(FileServiceLogSink, AFileThatCannotBeWrittenIsNamed) {
  testing_support::TempDir dir;
  const auto file = dir.path / "no-such-folder" / "services.log";
  std::string error;
  EXPECT_FALSE(services::FileServiceLogSink::Open(file.string(), error));
  EXPECT_EQ(error, "cannot write " + file.string() + ": No such file or directory");
}

}  // namespace
