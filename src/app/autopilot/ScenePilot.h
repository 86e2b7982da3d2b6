#pragma once
// What every pilot is: between two frames it looks at the screen, decides and clicks, and
// leaves the coming frame's input; asked, it says what it is doing.

#include <string>

#include "app/autopilot/RunContext.h"
#include "platform/engine/Input.h"

namespace app::autopilot {

class ScenePilot {
 public:
  explicit ScenePilot(RunContext& ctx) : ctx_(ctx), entered_(ctx.Now()) {}
  virtual ~ScenePilot() = default;
  ScenePilot(const ScenePilot&) = delete;
  ScenePilot& operator=(const ScenePilot&) = delete;

  /// @brief Between frames: look, decide, click; leaves the coming frame's input in `input`.
  virtual void Frame() = 0;
  /// @brief What it is doing, for the report of a run that got stuck.
  [[nodiscard]] virtual std::string Doing() const = 0;

  engine::InputState input;

 protected:
  [[nodiscard]] double InScene() const { return ctx_.Now() - entered_; }
  [[nodiscard]] const std::string& Scene() const { return ctx_.engine.scenes().ActiveSceneName(); }

  RunContext& ctx_;
  double entered_;
};

}  // namespace app::autopilot
