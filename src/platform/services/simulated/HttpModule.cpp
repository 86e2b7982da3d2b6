// The remote configuration's HTTP exchange, on cpp-httplib, built into its own module. The
// only file that includes the HTTP library; everything it needs comes in as the request.
#include "platform/services/simulated/HttpModule.h"

#include <fmt/format.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace services {

namespace {

std::string ErrorText(httplib::Error error, std::chrono::milliseconds timeout) {
  switch (error) {
    case httplib::Error::Connection: return "cannot connect (refused or unreachable)";
    case httplib::Error::ConnectionTimeout: return fmt::format("no connection within {} ms", timeout.count());
    case httplib::Error::Read: return "the answer broke off";
    case httplib::Error::Write: return "the request could not be sent";
    case httplib::Error::SSLConnection: return "the TLS connection failed";
    case httplib::Error::SSLServerVerification: return "the server's certificate did not check out";
    default: return "the request failed: " + httplib::to_string(error);
  }
}

// Cuts the client's connection when the deadline passes or the worker is asked to stop,
// unless the exchange finished first. A cut made before the request has its connection would
// be lost, so it is made again until the exchange is over.
class Watchdog {
 public:
  static constexpr std::chrono::milliseconds kRecut{10};

  Watchdog(httplib::Client& client, std::chrono::steady_clock::time_point deadline, std::stop_token stop)
      : thread_([this, &client, deadline, stop] {
          std::unique_lock lock(mutex_);
          if (wake_.wait_until(lock, stop, deadline, [this] { return finished_; })) return;
          fired_ = true;
          while (!finished_) {
            lock.unlock();
            client.stop();
            lock.lock();
            wake_.wait_for(lock, kRecut, [this] { return finished_; });
          }
        }) {}
  ~Watchdog() { Finish(); }
  /// @brief The exchange is over; waits for the watchdog to end. True when it had cut it.
  bool Finish() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool finished_ = false;
  bool fired_ = false;
  std::jthread thread_;  // last: started once the rest is ready
};

HttpModuleAnswer Get(const HttpModuleRequest& request, std::stop_token stop) {
  if (stop.stop_requested()) return {{}, "stopped"};
  httplib::Client client(request.schemeHostPort);
  if (!client.is_valid()) return {{}, "the address cannot be used by the HTTP client"};
  client.set_connection_timeout(request.timeout);
  client.set_read_timeout(request.timeout);
  client.set_write_timeout(request.timeout);
  client.set_keep_alive(false);
  client.set_follow_location(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  client.enable_server_certificate_verification(true);
#endif

  std::string body;
  int status = 0;
  bool tooLarge = false;
  const auto deadline = std::chrono::steady_clock::now() + request.timeout;
  Watchdog watchdog(client, deadline, stop);
  httplib::Result result = client.Get(
      request.target, httplib::Headers{{"Accept", "application/json"}},
      [&](const httplib::Response& response) {
        status = response.status;
        if (status != 200) return false;
        if (response.has_header("Content-Length") &&
            response.get_header_value<std::uint64_t>("Content-Length") > request.maxBytes) {
          tooLarge = true;
          return false;
        }
        return true;
      },
      [&](const char* data, std::size_t length) {
        if (length > request.maxBytes - body.size()) {
          tooLarge = true;
          return false;
        }
        body.append(data, length);
        return true;
      });
  const bool cut = watchdog.Finish();
  // The client's own read limit is the same time-out and may end the exchange a moment before
  // the watchdog does: a failure past the deadline is the time-out either way.
  const bool late = !result && std::chrono::steady_clock::now() >= deadline;

  if (stop.stop_requested()) return {{}, "stopped"};
  if (tooLarge) return {{}, {}, true};
  if (status != 0 && status != 200) return {{}, fmt::format("the server answered HTTP {}", status)};
  if (cut || late) return {{}, fmt::format("no complete answer within {} ms", request.timeout.count())};
  if (!result) return {{}, ErrorText(result.error(), request.timeout)};
  if (body.empty()) return {{}, "the answer is empty"};
  return {std::move(body), {}};
}

}  // namespace
}  // namespace services

void hv_http_get(const services::HttpModuleRequest& request, std::stop_token stop,
                 services::HttpModuleAnswer& answer) {
  answer = services::Get(request, std::move(stop));
}

bool hv_http_has_tls() {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  return true;
#else
  return false;
#endif
}
