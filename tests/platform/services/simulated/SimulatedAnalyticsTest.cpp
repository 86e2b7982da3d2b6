// The analytics and attribution stand-ins' files: one JSON object per line, parameters in the
// order given, numbers that are not finite as null, bad UTF-8 replaced, so every line parses;
// and the analytics dependency check, which runs on a worker thread and reaches the game
// through the main loop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/services/simulated/JsonLinesFile.h"
#include "platform/services/simulated/SimulatedServices.h"
#include "support/SimulatedServicesFixture.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

using nlohmann::json;
using testing_support::kFrame;
using testing_support::TempDir;

// The simulated services over a data folder of the test's own; `status` is the dependency
// check's answer.
struct Sim : testing_support::SimulatedServicesFixture {
  explicit Sim(const std::filesystem::path& dataDir, const std::string& status = "Available")
      : SimulatedServicesFixture(Config(dataDir), [&](engine::Settings& st) {
          st.SetString("simulation.analytics.dependencyStatus", status);
        }) {}
  // Static because it runs while the base class is being built, before this object exists. It
  // changes only the data folder of the usual test configuration.
  static engine::EngineConfig Config(const std::filesystem::path& dataDir) {
    engine::EngineConfig cfg = testing_support::TestConfig();
    cfg.dataDir = dataDir;
    return cfg;
  }
};

std::vector<json> Lines(const std::filesystem::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // The last argument turns exceptions off, so a bad line comes back as a discarded value and is
    // reported with its text, and the remaining lines are still read.
    json j = json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "does not parse: " << line;
    out.push_back(std::move(j));
  }
  return out;
}

TEST(SimulatedAnalytics, EachEventIsOneLineThatParsesWithItsParametersInOrder) {
  TempDir dir;
  {
    // The inner block ends the services before the file is read, so the checks see what a finished
    // run leaves on disk.
    Sim s(dir.path);
    auto& a = s.sim->analytics();
    a.LogEvent("hollowvigil1");
    a.LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                 {"ad_source", std::string("bad \xff\xfe bytes")},
                                 {"value", std::numeric_limits<double>::quiet_NaN()},
                                 {"big", std::numeric_limits<double>::infinity()},
                                 {"currency", std::string("USD")},
                                 {"revenue", 0.0125}});
    EXPECT_TRUE(s.lines->Contains("call analytics LogEvent hollowvigil1"));
    EXPECT_TRUE(s.lines->Contains("call analytics LogEvent ad_impression ad_platform=AppLovin"));
  }
  const auto lines = Lines(dir.path / services::SimulatedAnalyticsSdk::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  // An event without parameters still has the "params" key, with an empty list.
  EXPECT_EQ(lines[0], json::parse(R"({"event": "hollowvigil1", "params": []})"));
  const json& e = lines[1];
  EXPECT_EQ(e["event"], "ad_impression");
  // Parameters are written as a list of objects and not as keys of one object, because this JSON
  // type sorts its keys and would lose the order.
  const std::vector<std::string> order = {"ad_platform", "ad_source", "value", "big", "currency", "revenue"};
  ASSERT_EQ(e["params"].size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(e["params"][i]["name"], order[i]) << i;
  EXPECT_EQ(e["params"][0]["kind"], "string");
  // EF BF BD is the UTF-8 form of the replacement character U+FFFD. It appears twice, since
  // neither FF nor FE can occur in valid UTF-8.
  EXPECT_EQ(e["params"][1]["value"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes") << "each bad byte replaced";
  EXPECT_EQ(e["params"][2]["kind"], "double");
  EXPECT_TRUE(e["params"][2]["value"].is_null()) << "NaN";
  EXPECT_TRUE(e["params"][3]["value"].is_null()) << "infinity";
  EXPECT_EQ(e["params"][5]["value"], 0.0125);
}

TEST(SimulatedAnalytics, EventsAreNotKeptWhileCollectionIsOffAndLinesAreAppendedAcrossRuns) {
  TempDir dir;
  // Both runs use the same folder. Two "kept" lines show that the second run adds to the file
  // instead of replacing it, and that it starts with collection on although the first run turned
  // it off.
  for (int run = 0; run < 2; ++run) {
    Sim s(dir.path);
    s.sim->analytics().LogEvent("kept");
    s.sim->analytics().SetAnalyticsCollectionEnabled(false);
    s.sim->analytics().LogEvent("dropped");
  }
  const auto lines = Lines(dir.path / services::SimulatedAnalyticsSdk::kFileName);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "kept");
  EXPECT_EQ(lines[1]["event"], "kept");
}

TEST(SimulatedAnalytics, AFileThatCannotBeWrittenIsAWarningNotTheGamesProblem) {
  TempDir dir;
  // An ordinary file stands where the data folder should be, so creating the folder fails whatever
  // rights the test runs with.
  const auto notAFolder = dir.path / "file";
  std::ofstream(notAFolder) << "x";
  Sim s(notAFolder);
  EXPECT_NO_THROW(s.sim->analytics().LogEvent("lost"));
  EXPECT_TRUE(s.log->ContainsSubstring("analytics: event lost not kept: cannot create the folder of " +
                                       (notAFolder / "analytics.jsonl").string()));
}

TEST(SimulatedAttribution, EachRecordIsOneLineWithTheExtraParametersInOrder) {
  TempDir dir;
  {
    Sim s(dir.path);
    services::AdRevenueRecord r;
    r.monetizationNetwork = "Kestrel\xc3";  // cut inside a character
    r.mediationNetwork = services::AttributionMediationNetwork::MediationNetwork;
    r.revenue = std::numeric_limits<double>::infinity();
    r.currency = "USD";
    r.additionalParameters = {{"ad_unit", "u-1"}, {"ad_type", "INTER"}};
    s.sim->attribution().LogAdRevenue(r);
    EXPECT_TRUE(s.lines->Contains("call attribution LogAdRevenue network=Kestrel"));
  }
  const auto lines = Lines(dir.path / services::SimulatedAttributionReporter::kFileName);
  ASSERT_EQ(lines.size(), 1u);
  const json& p = lines[0]["params"];
  EXPECT_EQ(lines[0]["event"], "ad_revenue");
  // Four fixed parameters come first and the two extra ones follow, so the extras start at index
  // 4.
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0]["value"], "Kestrel\xEF\xBF\xBD");
  EXPECT_EQ(p[1]["kind"], "int");
  // The mediation network is written as a number, not a name, and this pins the number.
  EXPECT_EQ(p[1]["value"], 3);
  EXPECT_TRUE(p[2]["value"].is_null());
  EXPECT_EQ(p[4]["name"], "ad_unit");
  EXPECT_EQ(p[5]["name"], "ad_type");
  EXPECT_EQ(p[5]["value"], "INTER");
}

// With no path there is nothing to create or write, and neither call may treat that as an error.
TEST(JsonLinesFile, WithoutAPathNothingIsWritten) {
  services::JsonLinesFile none{std::filesystem::path()};
  EXPECT_EQ(none.Open(), "");
  EXPECT_EQ(none.Append("x", {}), "");
}

// --- The dependency check, on a worker thread ---

struct Checked {
  services::DependencyCheckResult result;
  // The frame count at the moment of the callback, which shows when the result was delivered in
  // game time.
  std::uint64_t frame = 0;
  std::thread::id thread;
};

// Starts a check, steps the engine the given number of frames and returns every answer heard. The
// callback writes into a local list, so `frames` must be enough for the answer to arrive before
// this returns.
std::vector<Checked> Check(Sim& s, int frames) {
  std::vector<Checked> got;
  s.sim->analytics().CheckAndFixDependencies([&](const services::DependencyCheckResult& r) {
    got.push_back({r, s.engine.time().frameCount(), std::this_thread::get_id()});
  });
  for (int i = 0; i < frames; ++i) s.engine.Step(kFrame);
  return got;
}

TEST(SimulatedAnalyticsThreadTest, TheCheckReachesTheMainLoopAtAFixedGameTimeWithTheKnobsStatus) {
  TempDir dir;
  for (const char* status : {"Available", "UnavailableMissing"}) {
    Sim s(dir.path, status);
    const auto got = Check(s, 60);
    ASSERT_EQ(got.size(), 1u);
    // An "UnavailableMissing" status is still an answer. The check itself counts as failed only
    // when it could not be carried out.
    EXPECT_FALSE(got[0].result.failed);
    EXPECT_EQ(services::DependencyStatusName(got[0].result.status), status);
    EXPECT_EQ(got[0].thread, std::this_thread::get_id()) << "delivered on the main loop";
    // 0.2 s is 12 frames at 60 frames a second. The expected frame is exact although a worker
    // thread does the check, so how fast that thread runs must not affect delivery.
    EXPECT_EQ(got[0].frame, 14u) << "0.2 s of game time, then the next frame";
    EXPECT_TRUE(s.lines->Contains(std::string("note analytics dependencyCheck ") + status));
  }
}

TEST(SimulatedAnalyticsThreadTest, ACheckThatCannotPrepareTheFileFailsWithWhy) {
  TempDir dir;
  const auto notAFolder = dir.path / "file";
  std::ofstream(notAFolder) << "x";
  Sim s(notAFolder);
  const auto got = Check(s, 60);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].result.failed);
  // Searches for the reason within the message, so other text around it does not matter.
  EXPECT_NE(got[0].result.error.find("cannot create the folder of " + (notAFolder / "analytics.jsonl").string()),
            std::string::npos)
      << got[0].result.error;
}

TEST(SimulatedAnalyticsThreadTest, OnTheSystemClockTheCheckComesAsSoonAsItIsDone) {
  TempDir dir;
  Sim s(dir.path);
  s.engine.clock().UseSystemClock();
  std::vector<services::DependencyCheckResult> got;
  s.sim->analytics().CheckAndFixDependencies([&](const services::DependencyCheckResult& r) { got.push_back(r); });
  // The worker needs real time here, so each frame is followed by a short sleep. The loop ends at
  // the first answer, and the limit of 2000 keeps a lost answer from hanging the test.
  for (int i = 0; i < 2000 && got.empty(); ++i) {
    s.engine.Step(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, services::DependencyStatus::Available);
}

TEST(SimulatedAnalyticsThreadTest, ACheckIsDroppedWhenTheEngineIsGone) {
  TempDir dir;
  // Shared with the callback by value, so the counter stays valid however long the callback is
  // kept.
  auto ran = std::make_shared<int>(0);
  // Repeated because the worker may be at any point when the engine is torn down. Odd rounds also
  // run one frame first, far short of the 0.2 s after which an answer is due.
  for (int i = 0; i < 20; ++i) {
    Sim s(dir.path);
    s.sim->analytics().CheckAndFixDependencies([ran](const services::DependencyCheckResult&) { ++*ran; });
    if (i % 2) s.engine.Step(kFrame);
  }
  EXPECT_EQ(*ran, 0);
}

}  // namespace
