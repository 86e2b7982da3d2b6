// The HTTP client lives in a module loaded by the first fetch: the game starts without the
// HTTP, TLS, crypto and compression libraries, a fetch still works, and the services' idea of
// whether https is spoken matches the module's.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/services/simulated/HttpDocumentFetch.h"
#include "platform/services/simulated/HttpModule.h"
#include "platform/services/simulated/RemoteAddress.h"
#include "support/RunGame.h"
#include "support/TestHttpServer.h"

namespace {

using testing_support::RunGame;

// The dynamic loader lists every library it loads when asked to.
std::string LibrariesLoaded(const std::string& args) {
  return RunGame(args + " >/dev/null", "LD_DEBUG=libs").output;
}

TEST(HttpModuleTest, TheGameStartsWithoutTheHttpLibraries) {
  const std::string loaded = LibrariesLoaded("--version");
  ASSERT_NE(loaded.find("libc.so"), std::string::npos) << "no loader listing: " << loaded;
  for (const char* lib : {"libcpp-httplib", "libssl", "libcrypto", "libbrotli", "hollowvigil-http"})
    EXPECT_EQ(loaded.find(lib), std::string::npos) << lib << " is loaded at start-up";
}

TEST(HttpModuleTest, AHeadlessRunThatFetchesNothingNeverLoadsThem) {
  const std::string loaded = LibrariesLoaded("--headless --frames 30 --offline --data-dir \"$(mktemp -d)\"");
  ASSERT_NE(loaded.find("libc.so"), std::string::npos) << "no loader listing: " << loaded;
  EXPECT_EQ(loaded.find("hollowvigil-http"), std::string::npos) << "the shipped settings fetch nothing";
  EXPECT_EQ(loaded.find("libssl"), std::string::npos);
}

TEST(HttpModuleThreadTest, AFetchLoadsTheModuleAndGetsTheDocument) {
  testing_support::TestHttpServer server;
  server.Serve("/doc", 200, R"({"AdBanner": false})");
  server.Start();
  const auto address = services::ParseRemoteAddress(server.Url("/doc")).address;
  ASSERT_TRUE(address);
  const auto r = services::FetchHttpDocument(*address, {std::chrono::milliseconds(3000), 1024}, std::stop_token());
  EXPECT_TRUE(r.ok()) << r.problem;
  EXPECT_EQ(r.body, R"({"AdBanner": false})");
}

TEST(HttpModuleTest, HttpsIsOfferedExactlyWhenTheModuleSpeaksIt) {
  void* module = ::dlopen(services::HttpModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << ::dlerror();
  auto* hasTls = reinterpret_cast<decltype(&hv_http_has_tls)>(::dlsym(module, "hv_http_has_tls"));
  ASSERT_NE(hasTls, nullptr);
  EXPECT_EQ(hasTls(), services::HttpsSupported());
  const auto https = services::ParseRemoteAddress("https://config.example.com/a.json");
  EXPECT_EQ(https.address.has_value(), hasTls()) << https.problem;
}

}  // namespace
