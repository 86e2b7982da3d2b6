#pragma once
// ServiceChannel: what every stand-in of an outside service shares. Called() writes the
// service-log line of a call the game made; Deliver() carries a notification to the game: it
// posts the work to the main loop (from any thread), and when it runs there, with the engine
// and the stand-in still alive, writes the notification's line and fires it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Poster.h"
#include "platform/services/ServiceLog.h"

namespace services {

class ServiceChannel {
 public:
  ServiceChannel(std::string service, engine::Poster poster, std::shared_ptr<ServiceLog> log);
  ~ServiceChannel();
  ServiceChannel(const ServiceChannel&) = delete;
  ServiceChannel& operator=(const ServiceChannel&) = delete;

  /// @brief The service-log line of one call ("LoadInterstitial <unit>"). Main loop.
  void Called(std::string_view text) const;
  /// @brief Posts `fire` to the main loop, logging `text` as the notification when it runs.
  /// Safe from any thread. False when the engine is gone (nothing will run).
  bool Deliver(std::string text, std::function<void()> fire) const;

  [[nodiscard]] const std::string& Service() const { return service_; }
  [[nodiscard]] ServiceLog& Log() const { return *log_; }
  [[nodiscard]] const engine::Poster& Poster() const { return poster_; }

 private:
  std::string service_;
  engine::Poster poster_;
  std::shared_ptr<ServiceLog> log_;
  // Set false (main loop) when the stand-in goes; posted deliveries test it before firing.
  std::shared_ptr<bool> alive_;
};

}  // namespace services
