// The remote configuration's HTTP exchange: loads the HTTP module on the first fetch (on the
// fetch's worker thread) and hands it the request. Depends on the dynamic loader only, so the
// process starts without the HTTP, TLS, crypto and compression libraries.
#include "platform/services/simulated/HttpDocumentFetch.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/engine/FileRead.h"
#include "platform/services/simulated/HttpModule.h"

namespace services {

bool HttpsSupported() {
  // The same library, and so the same answer, as the module's own.
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  return true;
#else
  return false;
#endif
}

std::filesystem::path HttpModulePath() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (!failed) {
    std::filesystem::path beside = self.parent_path() / "hollowvigil-http.so";
    if (std::filesystem::exists(beside, failed)) return beside;
  }
  // Programs of the build tree other than the game (tests, benchmarks) use the built one.
  return HV_HTTP_MODULE_FILE;
}

namespace {

using HttpGet = decltype(&hv_http_get);

struct LoadedModule {
  HttpGet get = nullptr;
  std::string error;
};

// Loaded once, by whichever fetch comes first, and never unloaded: a later fetch may run on
// another worker thread at any time.
const LoadedModule& Module() {
  static const LoadedModule loaded = [] {
    LoadedModule m;
    const std::filesystem::path file = HttpModulePath();
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      m.error = "cannot load the HTTP module: " + std::string(why ? why : file.string());
      return m;
    }
    m.get = reinterpret_cast<HttpGet>(::dlsym(handle, "hv_http_get"));
    if (!m.get) m.error = "the HTTP module " + file.string() + " has no entry point";
    return m;
  }();
  return loaded;
}

}  // namespace

HttpFetchResult FetchHttpDocument(const RemoteAddress& address, const HttpFetchLimits& limits, std::stop_token stop) {
  if (stop.stop_requested()) return {{}, "stopped"};
  const LoadedModule& module = Module();
  if (!module.get) return {{}, module.error};
  const HttpModuleRequest request{address.SchemeHostPort(), address.target, limits.timeout, limits.maxBytes};
  HttpModuleAnswer answer;
  module.get(request, std::move(stop), answer);
  if (answer.tooLarge) return {{}, "the answer is " + engine::TooLargeText(limits.maxBytes)};
  return {std::move(answer.body), std::move(answer.problem)};
}

}  // namespace services
