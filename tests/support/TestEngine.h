#pragma once
// Small helpers for tests that drive a real engine: a config without the shipped build list,
// a memory log sink, and stepping a number of frames at a fixed rate.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace testing_support {

inline constexpr float kFrame = 1.f / 60.f;

inline engine::EngineConfig TestConfig(engine::TypeModule module = {}) {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  if (module) cfg.modules.push_back(std::move(module));
  return cfg;
}

/// @brief An engine plus a memory sink that captures its log.
struct TestEngine {
  explicit TestEngine(engine::TypeModule module = {}, engine::EngineConfig cfg = {}, bool useCfg = false)
      : engine(useCfg ? std::move(cfg) : TestConfig(std::move(module))), log(std::make_shared<engine::MemorySink>()) {
    engine.log().AddSink(log);
  }
  void Steps(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  engine::Engine engine;
  std::shared_ptr<engine::MemorySink> log;
};

}  // namespace testing_support
