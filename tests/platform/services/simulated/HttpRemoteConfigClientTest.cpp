// The remote-configuration client against a real HTTP server on 127.0.0.1 that each test
// starts itself: remote values and the cache, every way a fetch can fail (the good cache
// stays and is used, else the defaults), one completion per fetch through the main loop, at a
// fixed game time in headless runs and at once on the system clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/services/simulated/RemoteConfigCache.h"
#include "platform/services/simulated/SimulatedServices.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"
#include "support/TestHttpServer.h"

namespace {

using services::ConfigOrigin;
using services::ConfigRequestStatus;
using services::RemoteConfigValueType;
using testing_support::kFrame;
using testing_support::TempDir;
using testing_support::TestHttpServer;

// Every Game hands this table to its services. A document that gives one of these keys a value of
// another type is refused whole, while a key outside the table, such as "count" in /typed, keeps
// whatever plain value it came with.
const std::vector<services::RemoteConfigKey> kKeys = {{"AdInter", RemoteConfigValueType::Bool},
                                                      {"AdBanner", RemoteConfigValueType::Bool},
                                                      {"inGameAD", RemoteConfigValueType::Float},
                                                      {"someKey", RemoteConfigValueType::String}};
// The two good documents differ in every value, so a test can tell which one is in use. AdInter is
// true here because the tests ask for it with false as the default: a true can only have come from
// a document or its cache.
constexpr const char* kGood = R"({"AdInter": true, "AdBanner": false, "inGameAD": 45, "someKey": "hello"})";
constexpr const char* kOtherGood = R"({"AdInter": false, "AdBanner": true, "inGameAD": 30, "someKey": "fresh"})";
// The fault table spells this number out in its "within 300 ms" entries, so both change together.
constexpr int kTimeoutMs = 300;

// Reads in binary so that a comparison covers the exact bytes. A missing file gives an empty
// string just as an empty one does, so a test that needs to know a file is absent asks the file
// system instead.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path CacheOf(const std::filesystem::path& dir) { return dir / services::RemoteConfigCache::kFileName; }

// What the handler saw, with the engine's frame count at that moment. The frame is what lets
// separate runs be compared in game time.
struct Completed {
  services::ConfigResponse response;
  std::uint64_t frame = 0;
};

// One run of the game: an engine with the simulated services, fetching from `url`.
struct Game {
  // The settings are written before the services are made, so they are in place whenever the
  // client reads them. The limit of 1024 bytes is the "1 KiB" named in the fault table.
  Game(const std::filesystem::path& dataDir, const std::string& url, int timeoutMs = kTimeoutMs,
       float headlessDelay = 0.5f)
      : engine(Config(dataDir)) {
    engine.log().AddSink(log);
    auto& s = engine.settings();
    s.SetString("remoteConfig.url", url);
    s.SetInt("remoteConfig.timeoutMs", timeoutMs);
    s.SetInt("remoteConfig.maxBytes", 1024);
    s.SetFloat("remoteConfig.headlessDelaySeconds", headlessDelay);
    sim = std::make_unique<services::SimulatedServices>(engine, services::SimulatedServicesOptions{kKeys});
    sim->log().AddSink(lines);
    // The handler holds this, so a Game has to stay where it was built for as long as fetches can
    // complete.
    client().fetchCompleted.Subscribe(
        [this](const services::ConfigResponse& r) { done.push_back({r, engine.time().frameCount()}); });
  }
  // Static because it runs in the initializer list, before any member exists. The data directory
  // is where CacheOf() looks for the cache, so two Games given the same directory share a cache,
  // one after the other.
  static engine::EngineConfig Config(const std::filesystem::path& dataDir) {
    engine::EngineConfig cfg = testing_support::TestConfig();
    cfg.dataDir = dataDir;
    return cfg;
  }
  services::HttpRemoteConfigClient& client() { return sim->remoteConfig(); }
  /// Requests one fetch and steps frames until it completes (at most `frames`).
  Completed Fetch(int frames = 240) {
    // Stepping ends in the frame where the count changes, so a second completion in that same
    // frame is noticed but a later one is not; tests that care about that step the engine
    // themselves. If nothing completes, the expectation fails and an empty Completed comes back,
    // which avoids reading the back of an empty vector.
    const std::size_t before = done.size();
    client().FetchConfigs({}, {});
    for (int i = 0; i < frames && done.size() == before; ++i) engine.Step(kFrame);
    EXPECT_EQ(done.size(), before + 1) << "the fetch completes";
    return done.size() > before ? done.back() : Completed{};
  }

  // Members are destroyed in reverse order, so sim goes before the engine it was built on.
  engine::Engine engine;  // first: it owns the services
  // The engine's log, where the reason for a refused document or cache is looked for; lines below
  // holds the services' own record of calls and notes.
  std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
  std::shared_ptr<services::MemoryServiceLogSink> lines = std::make_shared<services::MemoryServiceLogSink>();
  std::unique_ptr<services::SimulatedServices> sim;
  std::vector<Completed> done;
};

// A port nothing listens on any more.
int ClosedPort() {
  // Starting and stopping a server yields a port number that was free a moment ago, so connecting
  // to it is refused. The number is read after Stop(), so it has to outlive the listening.
  TestHttpServer gone;
  gone.Start();
  gone.Stop();
  return gone.port();
}

// The server every test starts: good documents, every kind of bad answer, and slow ones.
class Served : public ::testing::Test {
 protected:
  // Every route is registered before Start() at the end, so the table of handlers is complete
  // before the first request can arrive.
  void SetUp() override {
    server.Serve("/good", 200, kGood);
    server.Serve("/other-good", 200, kOtherGood);
    server.Serve("/404", 404, "not here", "text/plain");
    server.Serve("/500", 500, R"({"error": "down"})");
    server.Serve("/empty", 200, "");
    server.Serve("/malformed", 200, R"({"AdInter": tru)");
    server.Serve("/array", 200, R"([true, false])");
    server.Serve("/nested", 200, R"({"AdInter": true, "extra": {"a": 1}})");
    // AdBanner is fine here and only AdInter is wrong, yet no value of the document may be used.
    server.Serve("/wrong-type", 200, R"({"AdInter": "yes", "AdBanner": true})");
    // Valid JSON of 2028 bytes against the limit of 1024, so its size is the only ground for
    // refusing it.
    server.Serve("/big", 200, std::string(R"({"AdInter": true, "pad": ")") + std::string(2000, 'x') + "\"}");
    server.Serve("/typed", 200,
                 R"({"AdInter": true, "inGameAD": 2.5, "count": 3, "flag": 1, "word": "t", "nothing": null})");
    server.server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // Counted on arrival, before the nap, so a request shows up in Hits() even if the client
      // gives up on it.
      server.CountHit();
      server.Nap(20000);
      res.set_content(kGood, "application/json");
    });
    // The good document, one byte every 40 ms: well past the time-out in all.
    server.server().Get("/slow-body", [this](const httplib::Request&, httplib::Response& res) {
      server.CountHit();
      // The offset is the number of bytes already sent, so each call sends the next one. The 72
      // bytes of kGood take 72 naps of 40 ms, about 2.9 s. No single gap comes near 300 ms, so a
      // limit on the wait between bytes would not catch this; only one on the whole exchange does.
      res.set_chunked_content_provider("application/json", [this](std::size_t offset, httplib::DataSink& sink) {
        const std::string_view doc(kGood);
        // Stopping() ends the document early, so a server being shut down does not have to sit
        // through the remaining naps.
        if (server.Stopping() || offset >= doc.size()) {
          sink.done();
          return true;
        }
        server.Nap(40);
        return sink.write(doc.data() + offset, 1);
      });
    });
    // Past the cap without announcing a length.
    server.server().Get("/big-chunked", [this](const httplib::Request&, httplib::Response& res) {
      server.CountHit();
      // With no length in the headers, the client can find out only by counting what arrives.
      res.set_chunked_content_provider("application/json", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 4000) {
          sink.done();
          return true;
        }
        // The opening of the object is 9 characters, and 91 more make the first chunk 100 bytes
        // like the others. The limit of 1024 is passed by the eleventh chunk, at 1100 bytes, long
        // before the end at 4000.
        const std::string chunk = offset == 0 ? std::string(R"({"pad": ")") + std::string(91, 'x') : std::string(100, 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server.Start();
  }

  TempDir dir;
  // A second data directory that starts without a cache, for runs that must fall back to the
  // defaults.
  TempDir fresh{"hv-test-fresh"};
  TestHttpServer server;
};

using RemoteConfigHttpThreadTest = Served;

// The first run fills the cache, the second has the cache but no server, and the third has
// neither. Each Game is closed at the end of its block, so the second run can only know the values
// from the file.
TEST_F(RemoteConfigHttpThreadTest, AGoodDocumentIsUsedAndCachedThenServesAfterTheServerIsGone) {
  {
    Game g(dir.path, server.Url("/good"));
    const Completed c = g.Fetch();
    EXPECT_EQ(c.response.requestOrigin, ConfigOrigin::Remote);
    EXPECT_EQ(c.response.status, ConfigRequestStatus::Success);
    EXPECT_TRUE(g.client().GetBool("AdInter", false));
    EXPECT_FLOAT_EQ(g.client().GetFloat("inGameAD", 0.f), 45.f);
    EXPECT_EQ(g.client().GetString("someKey", "defaultValue"), "hello");
    EXPECT_EQ(ReadFile(CacheOf(dir.path)), kGood) << "the document as it came";
  }
  const std::string url = server.Url("/good");
  server.Stop();
  {
    Game g(dir.path, url);
    const Completed c = g.Fetch();
    EXPECT_EQ(c.response.requestOrigin, ConfigOrigin::Cached);
    // The status speaks of the fetch and the origin of the values: a fetch can fail while good
    // cached values are in use.
    EXPECT_EQ(c.response.status, ConfigRequestStatus::Failed);
    EXPECT_TRUE(g.client().GetBool("AdInter", false));
    EXPECT_EQ(g.client().GetString("someKey", "defaultValue"), "hello");
  }
  {
    Game g(fresh.path, url);
    EXPECT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Default);
    EXPECT_FALSE(g.client().GetBool("AdInter", false));
    EXPECT_EQ(g.client().GetString("someKey", "defaultValue"), "defaultValue");
  }
}

TEST_F(RemoteConfigHttpThreadTest, ANewGoodDocumentReplacesTheCache) {
  // This Game is a temporary, gone at the end of the statement, so the cache is written and its
  // engine closed before the next run opens the same directory.
  Game(dir.path, server.Url("/good")).Fetch();
  Game g(dir.path, server.Url("/other-good"));
  EXPECT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Remote);
  EXPECT_TRUE(g.client().GetBool("AdBanner", false));
  // The whole file is compared, which shows that the new document takes the place of the old one
  // and is not merged into it.
  EXPECT_EQ(ReadFile(CacheOf(dir.path)), kOtherGood);
}

// --- Every failed fetch: the good cache is used and left as it was; without one, defaults ---

struct Fault {
  const char* name;
  const char* path;  // "" : a port nothing listens on
  // May be just the start of the reason: the entry for malformed JSON stops at "not valid JSON: "
  // and leaves the parser's own words open.
  const char* problem;
};

// Served is already a test fixture, so only the parameter interface is added; deriving from
// TestWithParam as well would bring in a second Test base.
class RemoteConfigFaultThreadTest : public Served, public ::testing::WithParamInterface<Fault> {
 protected:
  // For an empty path each call starts and stops a server of its own, so the port may differ from
  // call to call. A test that needs the address again, as for the expected log line, keeps the
  // result.
  std::string FaultUrl() {
    const std::string path = GetParam().path;
    return path.empty() ? "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/good" : server.Url(path);
  }
};

TEST_P(RemoteConfigFaultThreadTest, TheGoodCacheIsUsedAndLeftAsItWas) {
  // Fills the cache from the good document first; the assertion below makes sure that the faulty
  // run really starts from a good cache.
  Game(dir.path, server.Url("/good")).Fetch();
  const std::string cached = ReadFile(CacheOf(dir.path));
  ASSERT_EQ(cached, kGood);

  const std::string url = FaultUrl();
  Game g(dir.path, url);
  const Completed c = g.Fetch();
  EXPECT_EQ(c.response.requestOrigin, ConfigOrigin::Cached);
  EXPECT_EQ(c.response.status, ConfigRequestStatus::Failed);
  EXPECT_TRUE(g.client().GetBool("AdInter", false)) << "the cached value";
  EXPECT_EQ(g.client().GetString("someKey", "defaultValue"), "hello");
  EXPECT_EQ(ReadFile(CacheOf(dir.path)), cached) << "a failed fetch never touches a good cache";
  // For the NotFound entry this ends in "/404: the server answered HTTP 404", after the origin,
  // the status and the address asked.
  const std::string expected = "fetchCompleted cached failed: " + url + ": " + GetParam().problem;
  EXPECT_TRUE(g.lines->Contains(expected)) << "no line holds: " << expected;
  EXPECT_TRUE(g.log->ContainsSubstring(GetParam().problem)) << "the engine's log says why";
}

TEST_P(RemoteConfigFaultThreadTest, WithoutACacheTheDefaultsAreUsedAndNothingIsCached) {
  Game g(fresh.path, FaultUrl());
  const Completed c = g.Fetch();
  EXPECT_EQ(c.response.requestOrigin, ConfigOrigin::Default);
  EXPECT_EQ(c.response.status, ConfigRequestStatus::Failed);
  // The two keys are asked with opposite defaults and each gets its own back, so the answer cannot
  // be a fixed false.
  EXPECT_FALSE(g.client().GetBool("AdInter", false));
  EXPECT_TRUE(g.client().GetBool("AdBanner", true)) << "no value: the caller's default";
  EXPECT_FALSE(std::filesystem::exists(CacheOf(fresh.path)));
  EXPECT_TRUE(g.lines->Contains(std::string("fetchCompleted default failed: ")));
}

// Each of the 12 faults runs through both tests above, once with a good cache and once without.
// The names become part of the test names, so they are letters only and differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Faults, RemoteConfigFaultThreadTest,
    ::testing::Values(Fault{"Refused", "", "cannot connect (refused or unreachable)"},
                      Fault{"TimedOut", "/stall", "no complete answer within 300 ms"},
                      Fault{"SlowBody", "/slow-body", "no complete answer within 300 ms"},
                      Fault{"NotFound", "/404", "the server answered HTTP 404"},
                      Fault{"ServerError", "/500", "the server answered HTTP 500"},
                      Fault{"EmptyBody", "/empty", "the answer is empty"},
                      Fault{"MalformedJson", "/malformed", "not valid JSON: "},
                      Fault{"NotAnObject", "/array", "expected an object at the top, found an array"},
                      Fault{"NotFlat", "/nested", "\"extra\" holds an object: the document must be a flat object"},
                      Fault{"KnownKeyOfTheWrongType", "/wrong-type", "'AdInter': expected a boolean, found a string"},
                      Fault{"OverTheCap", "/big", "the answer is larger than the limit of 1 KiB"},
                      Fault{"OverTheCapUnannounced", "/big-chunked", "the answer is larger than the limit of 1 KiB"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The cache file itself ---

TEST_F(RemoteConfigHttpThreadTest, ACorruptCacheCountsAsNoneIsLeftForInspectionAndAGoodDocumentReplacesIt) {
  const std::string corrupt = R"({"AdInter": tr)";
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the Game starts.
  std::ofstream(CacheOf(dir.path)) << corrupt;
  {
    Game g(dir.path, server.Url("/404"));
    EXPECT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Default);
    EXPECT_TRUE(g.log->ContainsSubstring("remote config: cache " + CacheOf(dir.path).string() + ": not valid JSON"));
    EXPECT_EQ(ReadFile(CacheOf(dir.path)), corrupt) << "left for inspection";
  }
  Game g(dir.path, server.Url("/good"));
  EXPECT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Remote);
  EXPECT_EQ(ReadFile(CacheOf(dir.path)), kGood);
}

// The cached text is valid JSON, but 1 is not a boolean for AdInter. A cache is therefore held to
// the key table just as a fetched document is, which matters when the table has changed since the
// cache was written.
TEST_F(RemoteConfigHttpThreadTest, ACacheThatNoLongerPassesTheKeyTableCountsAsNone) {
  std::ofstream(CacheOf(dir.path)) << R"({"AdInter": 1})";
  Game g(dir.path, server.Url("/404"));
  EXPECT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Default);
  EXPECT_TRUE(g.log->ContainsSubstring("'AdInter': expected a boolean, found 1; it is not used"));
}

// --- Completions ---

TEST_F(RemoteConfigHttpThreadTest, EveryFetchCompletesExactlyOnceInTheOrderAsked) {
  Game g(dir.path, server.Url("/good"));
  g.client().FetchConfigs({}, {});
  g.client().FetchConfigs({}, {});
  // All 240 frames are stepped even after both completions are in, so a surplus one would be
  // counted too. The two hits show that the second request is not merged with the first.
  for (int i = 0; i < 240; ++i) g.engine.Step(kFrame);
  ASSERT_EQ(g.done.size(), 2u);
  EXPECT_EQ(g.done[0].response.requestOrigin, ConfigOrigin::Remote);
  EXPECT_EQ(g.done[1].response.requestOrigin, ConfigOrigin::Remote);
  EXPECT_EQ(server.Hits(), 2);
}

TEST_F(RemoteConfigHttpThreadTest, HeadlessRunsGetTheCompletionAtOneGameTimeWhateverTheServerDoes) {
  // Fast, stalled past the time-out, and no address at all: all reach the game in one frame,
  // half a second of game time after the request.
  Game fast(dir.path, server.Url("/good"));
  // Each run has a data directory of its own, so none finds a cache that another has written.
  Game stalled(fresh.path, server.Url("/stall"));
  TempDir third("hv-test-third");
  Game none(third.path, "");
  // Every Game has its own engine and asks before its first step, so the frame numbers count from
  // the same point and can be compared directly.
  const std::uint64_t a = fast.Fetch().frame;
  const std::uint64_t b = stalled.Fetch().frame;
  const std::uint64_t c = none.Fetch().frame;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  // Half a second of game time is 30 frames; the upper bound leaves two frames of leeway.
  EXPECT_GE(a, 30u) << "not before half a second of game time";
  EXPECT_LE(a, 32u);
}

TEST_F(RemoteConfigHttpThreadTest, OnTheSystemClockTheCompletionComesAsSoonAsItArrives) {
  // A fixed delay of 30 s would never be reached here.
  Game g(dir.path, server.Url("/good"), kTimeoutMs, 30.f);
  g.engine.clock().UseSystemClock();
  g.client().FetchConfigs({}, {});
  // The sleep gives the worker real time to finish: 2000 rounds of 2 ms allow at least 4 s, well
  // short of the 30 s headless delay.
  for (int i = 0; i < 2000 && g.done.empty(); ++i) {
    g.engine.Step(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(g.done.size(), 1u);
  EXPECT_EQ(g.done[0].response.requestOrigin, ConfigOrigin::Remote);
  for (int i = 0; i < 30; ++i) g.engine.Step(kFrame);
  EXPECT_EQ(g.done.size(), 1u) << "and only once";
}

TEST_F(RemoteConfigHttpThreadTest, ACompletionIsDroppedWhenTheEngineIsGoneAndTheWorkerStopsAtOnce) {
  // The engine goes at different moments of the worker's fetch: before it starts, while it
  // connects, while it waits for the stalled answer. Its limit is 20 s.
  auto fired = std::make_shared<int>(0);
  // From 0 to 5 frames are stepped before the engine goes. The counter is shared with the handler,
  // so it can still be read after the Game is destroyed.
  for (int frames = 0; frames < 6; ++frames) {
    auto started = std::chrono::steady_clock::now();
    {
      Game g(dir.path, server.Url("/stall"), 20000);
      g.client().fetchCompleted.Subscribe([fired](const services::ConfigResponse&) { ++*fired; });
      g.client().FetchConfigs({}, {});
      for (int i = 0; i < frames; ++i) g.engine.Step(kFrame);
      // Taken again as the last step of the block, so only the destruction of the Game is
      // measured. The variable lives outside the block because it is read after that.
      started = std::chrono::steady_clock::now();
    }
    const auto took = std::chrono::steady_clock::now() - started;
    // Ten seconds lies between a prompt stop and the 20 s that waiting for the time-out would
    // take, which leaves room for a slow machine.
    EXPECT_LT(took, std::chrono::seconds(10)) << "the fetch is cut, not waited out; frames: " << frames;
  }
  EXPECT_EQ(*fired, 0);
}

// --- Requests that are not made ---

TEST_F(RemoteConfigHttpThreadTest, OfflineNothingIsAskedAndTheCacheServes) {
  Game(dir.path, server.Url("/good")).Fetch();
  // The first run has already asked once, so the count is compared with this value and not with
  // zero. /stall counts a request as soon as it arrives, so even an abandoned one would show.
  const int hits = server.Hits();
  Game g(dir.path, server.Url("/stall"));
  g.engine.device().OverrideReachability(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Cached);
  EXPECT_EQ(server.Hits(), hits) << "nothing asked";
  EXPECT_TRUE(g.lines->Contains("fetchCompleted cached failed: the network is not reachable"));
}

TEST_F(RemoteConfigHttpThreadTest, WithoutAnAddressNothingIsFetchedAndTheCacheServes) {
  Game(dir.path, server.Url("/good")).Fetch();
  Game g(dir.path, "");
  EXPECT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Cached);
  EXPECT_TRUE(g.lines->Contains("call remoteConfig FetchConfigs (no address: nothing is fetched)"));
  EXPECT_TRUE(g.client().GetBool("AdInter", false));
  // Looks at every entry, not just for a certain text, so a warning with any wording fails the
  // test.
  for (const auto& e : g.log->Entries())
    EXPECT_EQ(e.level, engine::LogLevel::Info) << "no address is how the run is set up, not a problem: " << e.message;
}

// --- Values and the service log ---

TEST_F(RemoteConfigHttpThreadTest, OnlyBooleansReadAsBooleansAnyNumberAsAFloatAndStringsAsStrings) {
  // Where a value of the wrong type must be passed over, the default is chosen to differ from what
  // a conversion would give: "flag" is asked with both true and false, and AdInter as a float with
  // 7, not 1.
  Game g(dir.path, server.Url("/typed"));
  ASSERT_EQ(g.Fetch().response.requestOrigin, ConfigOrigin::Remote);
  auto& c = g.client();
  EXPECT_TRUE(c.GetBool("AdInter", false));
  EXPECT_TRUE(c.GetBool("flag", true)) << "1 is not a boolean";
  EXPECT_FALSE(c.GetBool("flag", false));
  EXPECT_FLOAT_EQ(c.GetFloat("inGameAD", 0.f), 2.5f);
  EXPECT_FLOAT_EQ(c.GetFloat("count", 0.f), 3.f) << "an integer is a number";
  EXPECT_FLOAT_EQ(c.GetFloat("AdInter", 7.f), 7.f) << "a boolean is not a number";
  EXPECT_EQ(c.GetString("word", "d"), "t");
  EXPECT_EQ(c.GetString("count", "d"), "d") << "a number is not a string";
  EXPECT_TRUE(c.GetBool("nothing", true)) << "null counts as missing";
  EXPECT_EQ(c.GetString("absent", "d"), "d");
}

TEST_F(RemoteConfigHttpThreadTest, TheServiceLogShowsWhatWasAskedAndAnsweredButNoQuery) {
  // The query is sent with the request but takes no part in choosing the route, so the document of
  // /good answers.
  Game g(dir.path, server.Url("/good?token=s3cr3t"));
  g.Fetch();
  (void)g.client().GetBool("AdInter", false);
  const std::string base = server.Url("/good");
  EXPECT_TRUE(g.lines->Contains("call remoteConfig FetchConfigs " + base + "?..."));
  EXPECT_TRUE(g.lines->Contains("note remoteConfig fetchCompleted remote success"));
  // The line gives the key, then the caller's default, then the value returned.
  EXPECT_TRUE(g.lines->Contains("call remoteConfig GetBool AdInter false -> true"));
  EXPECT_FALSE(g.lines->Contains("s3cr3t"));
}

}  // namespace
