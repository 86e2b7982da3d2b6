#pragma once
// One HTTP GET of a small document, bounded on every side: a real-time limit on the whole
// exchange (a watchdog cuts the connection when it passes, so a slow trickle cannot hold it),
// a cap on the body (checked on the announced length and on what arrives), only status 200,
// no redirects, certificates checked for https. Blocks: call on a worker thread. The worker's
// stop token cuts it short too.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <stop_token>
#include <string>

#include "platform/services/simulated/RemoteAddress.h"

namespace services {

struct HttpFetchLimits {
  std::chrono::milliseconds timeout{3000};
  std::size_t maxBytes = 64 * 1024;
};

struct HttpFetchResult {
  std::string body;
  std::string problem;  // "" when the body came whole with status 200
  [[nodiscard]] bool ok() const { return problem.empty(); }
};

/// @brief The HTTP module a fetch loads: beside the executable, else the one of the build tree.
[[nodiscard]] std::filesystem::path HttpModulePath();

[[nodiscard]] HttpFetchResult FetchHttpDocument(const RemoteAddress& address, const HttpFetchLimits& limits,
                                               std::stop_token stop);

}  // namespace services
