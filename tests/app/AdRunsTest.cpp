// Whole autopilot runs with ads switched on by a remote document served over HTTP: the run
// escapes, its service log passes the checker (never two full-screen ads on screen, one
// "ad_impression" per mediation revenue notification) and shows the first-open app-open ad,
// and the same seed writes the same service log again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/RunGame.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

using testing_support::RunCommand;
using testing_support::RunGame;

constexpr const char* kChecker = HV_TEST_DATA_DIR "/../../tools/ads/check_service_log.py";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct AdRunCase {
  const char* name;
  const char* document;
  const char* appOpenShown;  // the line that shows the first-open ad going up
};

class AdRun : public ::testing::TestWithParam<AdRunCase> {
 protected:
  testing_support::GameRunResult Run(const std::filesystem::path& dir) {
    return RunGame("--headless --autopilot --seed 5 --remote-config '" + url_ + "' --service-log '" +
                   (dir / "service.log").string() + "' --data-dir '" + dir.string() + "'");
  }
  void SetUp() override {
    server_.Serve("/doc.json", 200, GetParam().document);
    server_.Start();
    url_ = server_.Url("/doc.json");
  }
  testing_support::TestHttpServer server_;
  std::string url_;
};

TEST_P(AdRun, EscapesWithOneFullScreenAdAtATimeAndAnImpressionPerRevenue) {
  testing_support::TempDir dir;
  const auto run = Run(dir.path);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("escaped"), std::string::npos) << run.output;
  const auto log = dir.path / "service.log";
  const auto check = RunCommand("python3 '" + std::string(kChecker) + "' '" + log.string() + "' '" +
                                (dir.path / "analytics.jsonl").string() + "'");
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("app-open shown: 1"), std::string::npos) << check.output;
  const std::string lines = ReadFile(log);
  EXPECT_NE(lines.find(GetParam().appOpenShown), std::string::npos) << "the first-open ad went up";
  EXPECT_NE(lines.find("banner"), std::string::npos);

  testing_support::TempDir again;
  ASSERT_EQ(Run(again.path).exitCode, 0);
  EXPECT_EQ(ReadFile(again.path / "service.log"), lines) << "the same seed, the same service log";
}

INSTANTIATE_TEST_SUITE_P(
    Networks, AdRun,
    ::testing::Values(
        AdRunCase{"Mediation",
                  R"({"AdAppopen": true, "FirstAppOpen": true, "AdInter": true, "AdBanner": true, "AdMrec": true})",
                  "note mediation appOpen.displayed"},
        AdRunCase{"Direct",
                  R"({"AdAppopen": true, "FirstAppOpen": true, "AdInter": true, "AdBanner": true, "AdMrec": true,
                      "AdmobAppOpen": true, "AdmobBanner": true, "AdmobIntertital": true})",
                  "fullScreenContentOpened"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
