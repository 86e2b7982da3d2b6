// Scripted services initialiser (tests).
#include "platform/services/scripted/ScriptedServicesInitializer.h"

namespace services {

// Queues a completion for each Initialize and returns a copy of it. Succeed and Fail both go
// through Finish, which settles the oldest one by way of the channel.
engine::Completion<ServicesInitResult> ScriptedServicesInitializer::Initialize() {
  core_->Record("Initialize");
  pending_.emplace_back();
  return pending_.back();
}

bool ScriptedServicesInitializer::Succeed() { return Finish({true, {}}); }

bool ScriptedServicesInitializer::Fail(std::string message) { return Finish({false, std::move(message)}); }

bool ScriptedServicesInitializer::Finish(ServicesInitResult result) {
  if (pending_.empty()) return false;
  auto completion = pending_.front();
  // Popped before delivery, so two Succeed calls in a row settle two different requests.
  pending_.pop_front();
  std::string line = result.ok ? "initialized" : "failed " + result.message;
  return core_->channel.Deliver(std::move(line), [completion, result] { completion.Complete(result); });
}

}  // namespace services
