// The flags for the outside services: --network (and --offline, which means none),
// --remote-config and --service-log; what each good value sets, and the exit 2 with a message
// naming the flag for each bad one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Runs.h"
#include "platform/engine/Device.h"
#include "platform/services/simulated/RemoteAddress.h"
#include "support/ParseArgs.h"
#include "support/RunGame.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

using engine::NetworkReachability;
using testing::HasSubstr;
using testing_support::ParseArgs;

struct GoodFlags {
  const char* name;
  std::vector<std::string> args;
  std::optional<NetworkReachability> network;
  std::string remoteConfig;
  std::string serviceLog;
};
void PrintTo(const GoodFlags& c, std::ostream* os) { *os << c.name; }

class ServiceFlagsGood : public testing::TestWithParam<GoodFlags> {};

TEST_P(ServiceFlagsGood, SetWhatTheRunUses) {
  std::vector<std::string> args = {"--headless"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto r = ParseArgs(args);
  ASSERT_FALSE(r.exitCode) << r.message;
  EXPECT_EQ(r.options.network, GetParam().network);
  EXPECT_EQ(r.options.remoteConfigUrl, GetParam().remoteConfig);
  EXPECT_EQ(r.options.serviceLog, GetParam().serviceLog);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ServiceFlagsGood,
    testing::Values(GoodFlags{"NothingGiven", {}, std::nullopt, "", ""},
                    GoodFlags{"NetworkNone", {"--network", "none"}, NetworkReachability::NotReachable, "", ""},
                    GoodFlags{"NetworkCarrier", {"--network", "carrier"},
                              NetworkReachability::ReachableViaCarrierDataNetwork, "", ""},
                    GoodFlags{"NetworkLan", {"--network=lan"}, NetworkReachability::ReachableViaLocalAreaNetwork, "", ""},
                    GoodFlags{"Offline", {"--offline"}, NetworkReachability::NotReachable, "", ""},
                    GoodFlags{"OfflineAndNone", {"--offline", "--network", "none"}, NetworkReachability::NotReachable,
                              "", ""},
                    GoodFlags{"RemoteConfig", {"--remote-config", "http://127.0.0.1:8000/doc.json"}, std::nullopt,
                              "http://127.0.0.1:8000/doc.json", ""},
                    GoodFlags{"RemoteConfigUpperCaseScheme", {"--remote-config", "HTTP://config.example/c.json?v=2"},
                              std::nullopt, "HTTP://config.example/c.json?v=2", ""},
                    GoodFlags{"ServiceLogToStdout", {"--service-log", "-"}, std::nullopt, "", "-"},
                    GoodFlags{"ServiceLogToAFile", {"--service-log", "services.log"}, std::nullopt, "", "services.log"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFlags {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};
void PrintTo(const BadFlags& c, std::ostream* os) { *os << c.name; }

class ServiceFlagsBad : public testing::TestWithParam<BadFlags> {};

TEST_P(ServiceFlagsBad, ExitTwoSayingWhatIsWrong) {
  std::vector<std::string> args = {"--headless"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const auto r = ParseArgs(args);
  ASSERT_TRUE(r.exitCode) << "accepted: " << testing::PrintToString(args);
  EXPECT_EQ(*r.exitCode, 2);
  EXPECT_THAT(r.message, HasSubstr(GetParam().says));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, ServiceFlagsBad,
    testing::Values(
        BadFlags{"NetworkWord", {"--network", "wifi"}, "--network: expected none, carrier or lan, got 'wifi'"},
        BadFlags{"NetworkEmpty", {"--network", ""}, "--network: expected none, carrier or lan, got ''"},
        BadFlags{"NetworkCase", {"--network", "LAN"}, "--network: expected none, carrier or lan, got 'LAN'"},
        BadFlags{"NetworkMissing", {"--network"}, "--network"},
        BadFlags{"OfflineWithLan", {"--offline", "--network", "lan"},
                 "--offline means --network none, which disagrees with --network lan"},
        BadFlags{"OfflineWithCarrier", {"--network", "carrier", "--offline"},
                 "--offline means --network none, which disagrees with --network carrier"},
        BadFlags{"RemoteConfigEmpty", {"--remote-config", ""}, "--remote-config: expected an address"},
        BadFlags{"RemoteConfigOtherScheme", {"--remote-config", "ftp://config.example/c.json"},
                 "--remote-config: the address uses the scheme 'ftp'"},
        BadFlags{"RemoteConfigFile", {"--remote-config", "file:///etc/passwd"},
                 "--remote-config: the address uses the scheme 'file'"},
        BadFlags{"RemoteConfigNoScheme", {"--remote-config", "config.example/c.json"},
                 "--remote-config: the address is not an address of the form http://host/path"},
        BadFlags{"RemoteConfigCredentials", {"--remote-config", "http://me:pw@config.example/c.json"},
                 "--remote-config: the address holds a user name or password"},
        BadFlags{"RemoteConfigBadPort", {"--remote-config", "http://config.example:70000/c.json"},
                 "--remote-config: the address has a port that is not a number from 1 to 65535"},
        BadFlags{"RemoteConfigNoHost", {"--remote-config", "http:///c.json"}, "--remote-config: the address has no host"},
        BadFlags{"ServiceLogEmpty", {"--service-log", ""}, "--service-log: expected a file or -, got ''"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HttpsIsTakenWhenTheBuildSpeaksTls) {
  const auto r = ParseArgs({"--headless", "--remote-config", "https://config.example/c.json"});
  if (services::HttpsSupported()) {
    EXPECT_FALSE(r.exitCode) << r.message;
  } else {
    ASSERT_TRUE(r.exitCode);
    EXPECT_THAT(r.message, HasSubstr("which this build cannot fetch (no TLS)"));
  }
}

TEST(CommandLine, TheCredentialsOfARefusedAddressAreNotRepeated) {
  const auto r = ParseArgs({"--headless", "--remote-config", "http://me:s3cr3t@config.example/c.json"});
  ASSERT_TRUE(r.exitCode);
  EXPECT_THAT(r.message, testing::Not(HasSubstr("s3cr3t")));
}

TEST(CommandLine, TheNetworkGivenIsWhatTheGameSees) {
  for (const auto& [word, seen] : {std::pair{"none", NetworkReachability::NotReachable},
                                   std::pair{"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
                                   std::pair{"lan", NetworkReachability::ReachableViaLocalAreaNetwork}}) {
    auto r = ParseArgs({"--headless", "--network", word});
    ASSERT_FALSE(r.exitCode) << r.message;
    r.options.dataDir.clear();
    auto e = app::MakeGameEngine(r.options, std::make_shared<engine::MemorySink>());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->device().InternetReachability(), seen) << word;
  }
}

TEST(ServiceLogFlag, AFileThatCannotBeWrittenStopsTheRunWithExitTwo) {
  testing_support::TempDir dir("hv-servicelog");
  const auto bad = dir.path / "missing-folder" / "services.log";
  const auto r = testing_support::RunGame("--headless --frames 5 --data-dir '" + (dir.path / "data").string() +
                                          "' --service-log '" + bad.string() + "'");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_THAT(r.output, HasSubstr("--service-log: cannot write " + bad.string()));
}

TEST(ServiceLogFlag, AWritableFileIsMadeForTheRun) {
  testing_support::TempDir dir("hv-servicelog");
  const auto file = dir.path / "services.log";
  const auto r = testing_support::RunGame("--headless --frames 5 --data-dir '" + (dir.path / "data").string() +
                                          "' --service-log '" + file.string() + "'");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(file));
}

// --- Whole runs against a served document ---

TEST(RemoteConfigRun, TheFlagsAddressIsFetchedAndTheGameUsesItsValues) {
  testing_support::TestHttpServer server;
  server.Serve("/doc.json", 200, R"({"AdInter": true, "inGameAD": 45, "someKey": "served"})");
  server.Start();
  testing_support::TempDir dir("hv-remote");
  const auto r = testing_support::RunGame("--headless --seconds 2 --data-dir '" + dir.path.string() +
                                          "' --remote-config " + server.Url("/doc.json") + " --service-log -");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("call remoteConfig FetchConfigs " + server.Url("/doc.json")));
  EXPECT_THAT(r.output, HasSubstr("note remoteConfig fetchCompleted remote success"));
  EXPECT_THAT(r.output, HasSubstr("Using remote configuration values."));
  EXPECT_THAT(r.output, HasSubstr("call remoteConfig GetBool AdInter false -> true"));
  EXPECT_THAT(r.output, HasSubstr("Fetched value for 'someKey': served"));
  EXPECT_THAT(r.output, HasSubstr("call mediation SetSdkKey ***"));
  EXPECT_EQ(server.Hits(), 1);
}

TEST(RemoteConfigRun, ADocumentWithOneOfTheGamesKeysMistypedIsRefused) {
  testing_support::TestHttpServer server;
  server.Serve("/doc.json", 200, R"({"AdInter": "yes", "IsExitAds": true})");
  server.Start();
  testing_support::TempDir dir("hv-remote");
  const auto r = testing_support::RunGame("--headless --seconds 2 --data-dir '" + dir.path.string() +
                                          "' --remote-config " + server.Url("/doc.json") + " --service-log -");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("fetchCompleted default failed: " + server.Url("/doc.json") +
                                  ": 'AdInter': expected a boolean, found a string"));
  EXPECT_THAT(r.output, HasSubstr("Using default configuration values."));
  EXPECT_THAT(r.output, HasSubstr("call remoteConfig GetBool IsExitAds false -> false")) << "nothing of it is used";
}

}  // namespace
