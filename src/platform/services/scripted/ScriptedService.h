#pragma once
// ScriptedService: the test-facing half every scripted stand-in has: the calls the game made,
// in order, as readable lines. Notifications are fired by each stand-in's Fire/Complete
// operations; they reach the game in the next frame's posted-work phase (step a frame).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/scripted/ScriptedCore.h"

namespace services {

class ScriptedService {
 public:
  [[nodiscard]] std::vector<std::string> Calls() const { return core_->Calls(); }
  /// @brief How many calls begin with `prefix` ("LoadInterstitial").
  [[nodiscard]] int CallCount(std::string_view prefix) const { return core_->Count(prefix); }
  void ClearCalls() { core_->Clear(); }

 protected:
  ScriptedService(std::string service, engine::Poster poster, std::shared_ptr<ServiceLog> log)
      : core_(std::make_shared<ScriptedCore>(std::move(service), std::move(poster), std::move(log))) {}
  ~ScriptedService() = default;

  std::shared_ptr<ScriptedCore> core_;
};

}  // namespace services
