// Call logging and main-loop delivery shared by every service stand-in. Depends on the
// engine's poster and the service log.
#include "platform/services/ServiceChannel.h"

namespace services {

ServiceChannel::ServiceChannel(std::string service, engine::Poster poster, std::shared_ptr<ServiceLog> log)
    : service_(std::move(service)),
      poster_(std::move(poster)),
      log_(log ? std::move(log) : std::make_shared<ServiceLog>()),
      alive_(std::make_shared<bool>(true)) {}

ServiceChannel::~ServiceChannel() { *alive_ = false; }

void ServiceChannel::Called(std::string_view text) const { log_->Call(service_, text); }

bool ServiceChannel::Deliver(std::string text, std::function<void()> fire) const {
  return poster_.Post([alive = alive_, log = log_, service = service_, text = std::move(text),
                       fire = std::move(fire)] {
    if (!*alive) return;
    log->Notification(service, text);
    if (fire) fire();
  });
}

}  // namespace services
