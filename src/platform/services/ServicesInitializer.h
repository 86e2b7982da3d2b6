#pragma once
// ServicesInitializer: brings up the platform's services layer (which the remote-configuration
// client needs) once, asynchronously. A frame task waits for the result with co_await.

#include <string>

#include "platform/engine/Completion.h"

namespace services {

/// @brief How the start-up ended: ok, or failed with a message.
struct ServicesInitResult {
  bool ok = true;
  std::string message;  // why it failed; empty when ok
};

class ServicesInitializer {
 public:
  virtual ~ServicesInitializer() = default;
  /// @brief Starts the services layer; the completion is set on the main loop.
  [[nodiscard]] virtual engine::Completion<ServicesInitResult> Initialize() = 0;
};

}  // namespace services
