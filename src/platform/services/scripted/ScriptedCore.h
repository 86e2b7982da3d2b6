#pragma once
// What every scripted stand-in shares, and its ad objects with it: the service channel (call
// lines into the service log, notifications delivered through the main loop) and the record of
// every call in order, as readable lines ("LoadInterstitial unit-1"). Owned by its stand-in;
// ad objects hold it weakly, so one the game still holds goes quiet once its network is gone.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ServiceChannel.h"

namespace services {

class ScriptedCore {
 public:
  ScriptedCore(std::string service, engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : channel(std::move(service), std::move(poster), std::move(log)) {}

  /// @brief Writes the call down and into the service log.
  void Record(std::string line);
  [[nodiscard]] std::vector<std::string> Calls() const;
  /// @brief How many calls begin with `prefix`.
  [[nodiscard]] int Count(std::string_view prefix) const;
  void Clear();

  ServiceChannel channel;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

}  // namespace services
