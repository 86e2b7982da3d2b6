#pragma once
// What the placements, rewards and the ad break count as online: any reachability but none.

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

namespace placements {

[[nodiscard]] inline bool Online(engine::Engine& e) {
  return e.device().InternetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace placements
