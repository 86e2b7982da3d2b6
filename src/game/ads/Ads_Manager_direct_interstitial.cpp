// The direct network's interstitial: the guarded load and its shared status, the load's
// completion with the ad's six event handlers, the show with its online test, release and the
// availability query; with what the direct formats share (online test, paid-event line).
// Depends on the direct network, the remote switches AdInter and OpenAdBeforeInter,
// reachability and the memory gate.
#include <fmt/format.h>

#include "game/ads/Ads_Manager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

bool Ads_Manager::IsDirectOnline() const {
  const engine::NetworkReachability r = engine().device().InternetReachability();
  return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
         r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Ads_Manager::LogPaid(std::string_view what, const services::DirectAdValue& value) const {
  // The network's own text, without a closing parenthesis.
  Log(fmt::format("{} (currency: {}, value: {}", what, value.currencyCode.value_or(""), value.valueMicros));
}
