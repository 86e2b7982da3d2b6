#pragma once
// A real HTTP server on 127.0.0.1 for the tests of the remote-configuration client: a free
// port, a listening thread, routes added before Start. It stops by itself when it goes; any
// handler that waits must watch Stopping() so the stop never hangs.
//
//   TestHttpServer server;
//   server.Serve("/doc.json", 200, R"({"AdInter": true})");
//   server.Start();
//   url = server.Url("/doc.json");

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

class TestHttpServer {
 public:
  TestHttpServer() { port_ = server_.bind_to_any_port("127.0.0.1"); }
  // The port listens from the start; only a server that ran lets it go when it stops.
  ~TestHttpServer() {
    if (!started_) Start();
    Stop();
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  /// @brief Answers GET `path` with `status` and `body`, counting the requests.
  void Serve(const std::string& path, int status, std::string body, std::string type = "application/json") {
    server_.Get(path, [this, status, body = std::move(body), type](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.status = status;
      res.set_content(body, type.c_str());
    });
  }
  /// @brief For handlers of their own (slow answers): `server().Get(...)`.
  [[nodiscard]] httplib::Server& server() { return server_; }

  void Start() {
    started_ = true;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  [[nodiscard]] bool Stopping() const { return stopping_; }
  [[nodiscard]] int Hits() const { return hits_; }
  void CountHit() { ++hits_; }
  /// @brief Sleeps up to `ms`, ending early when the server stops.
  void Nap(int ms) const {
    for (int i = 0; i < ms && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> hits_{0};
  bool started_ = false;
  std::thread thread_;
};

}  // namespace testing_support
