// Float settings read within their range, with a warning for one edited out of it.
#include "game/frontend/StoredSetting.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

float StoredSetting(engine::Engine& engine, const char* key, float def, float lo, float hi) {
  const float v = engine.prefs().GetFloat(key, def);
  if (std::isfinite(v) && v >= lo && v <= hi) return v;
  const float held = std::isfinite(v) ? std::clamp(v, lo, hi) : def;
  engine.log().Warning(fmt::format("settings: {} is {}, outside {}..{}; using {}", key, v, lo, hi, held));
  return held;
}
