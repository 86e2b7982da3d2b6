#pragma once
// The component the engine benchmark fills its frames with: an Update that counts.

#include "platform/engine/Component.h"

namespace bench {

struct Ticker final : engine::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

}  // namespace bench
