#pragma once
// The entry point of the HTTP module (hollowvigil-http.so): the one place that links the HTTP
// library and, through it, the TLS, crypto and compression libraries. A process loads them
// only when it makes its first fetch, so runs that fetch nothing start without them.
// The module needs nothing from the rest of the program: what it needs comes in as arguments.

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

namespace services {

struct HttpModuleRequest {
  std::string schemeHostPort;  // "http://host:port"
  std::string target;          // path and query
  std::chrono::milliseconds timeout{3000};
  std::size_t maxBytes = 64 * 1024;
};

struct HttpModuleAnswer {
  std::string body;
  std::string problem;    // "" when the body came whole with status 200
  bool tooLarge = false;  // the answer passed maxBytes (problem left empty: the caller words it)
};

}  // namespace services

extern "C" {
/// @brief One bounded GET; blocks. The file's only exported symbol.
void hv_http_get(const services::HttpModuleRequest& request, std::stop_token stop,
                 services::HttpModuleAnswer& answer);
/// @brief True when the module's HTTP library speaks https.
bool hv_http_has_tls();
}
