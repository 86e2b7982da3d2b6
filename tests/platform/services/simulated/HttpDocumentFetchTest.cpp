// One bounded HTTP GET: a stop asked at any moment of the exchange ends it at once, even one
// asked before the connection is made (a cut then would be lost if made only once).
#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/services/simulated/HttpDocumentFetch.h"
#include "support/TestHttpServer.h"

namespace {

using testing_support::TestHttpServer;

TEST(HttpFetchThreadTest, AStopAtAnyMomentEndsTheExchangeAtOnce) {
  TestHttpServer server;
  server.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    server.Nap(20000);
    res.set_content("{}", "application/json");
  });
  server.Start();
  const auto address = services::ParseRemoteAddress(server.Url("/stall")).address;
  ASSERT_TRUE(address);
  const services::HttpFetchLimits limits{std::chrono::milliseconds(3000), 1024};
  // Stops asked from 0 to 200 microseconds after the fetch begins: before, during and after
  // the connection is made.
  for (int delayUs = 0; delayUs <= 200; delayUs += 2) {
    std::stop_source stop;
    std::jthread asker([&stop, delayUs] {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
      stop.request_stop();
    });
    const auto began = std::chrono::steady_clock::now();
    const services::HttpFetchResult r = services::FetchHttpDocument(*address, limits, stop.get_token());
    const auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(r.problem, "stopped");
    ASSERT_LT(took, std::chrono::milliseconds(1500)) << "waited out instead of cut; stop after " << delayUs << " us";
  }
}

TEST(HttpFetchThreadTest, ADocumentWithinTheLimitsComesWhole) {
  TestHttpServer server;
  server.Serve("/doc", 200, R"({"AdInter": true})");
  server.Start();
  const auto r = services::FetchHttpDocument(*services::ParseRemoteAddress(server.Url("/doc")).address,
                                             {std::chrono::milliseconds(3000), 17}, std::stop_token());
  EXPECT_TRUE(r.ok()) << r.problem;
  EXPECT_EQ(r.body, R"({"AdInter": true})") << "exactly at the cap";
}

}  // namespace
