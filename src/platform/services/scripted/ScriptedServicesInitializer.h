#pragma once
// Scripted services initialiser: records each Initialize; the test completes the oldest
// pending one with Succeed() or Fail(message).

#include <deque>

#include "platform/services/ServicesInitializer.h"
#include "platform/services/scripted/ScriptedService.h"

namespace services {

class ScriptedServicesInitializer final : public ServicesInitializer, public ScriptedService {
 public:
  ScriptedServicesInitializer(engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : ScriptedService("initializer", std::move(poster), std::move(log)) {}

  engine::Completion<ServicesInitResult> Initialize() override;

  /// @brief Completes the oldest pending Initialize; false when none is pending.
  bool Succeed();
  bool Fail(std::string message);
  [[nodiscard]] std::size_t Pending() const { return pending_.size(); }

 private:
  bool Finish(ServicesInitResult result);
  std::deque<engine::Completion<ServicesInitResult>> pending_;
};

}  // namespace services
