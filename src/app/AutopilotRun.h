#pragma once
// The autopilot driver: the pilot is the engine's input while the run lasts, looks at the
// screen before each frame, and ends the run when it escaped, got stuck or failed; frames
// are kFrameStep of game time each.

#include <cstdint>
#include <memory>

#include "app/Autopilot.h"
#include "app/RunDriver.h"
#include "app/RunOptions.h"
#include "platform/engine/Engine.h"

namespace app {

class AutopilotRun final : public RunDriver {
 public:
  /// @brief The executable's pilot, set up from the command line (seed, time limit, whether
  /// to go back to the menu); event lines and the closing verdict go to stdout.
  AutopilotRun(engine::Engine& engine, const RunOptions& options);
  /// @brief A pilot made elsewhere; `report`, when set, gets the closing verdict line.
  AutopilotRun(engine::Engine& engine, std::shared_ptr<Autopilot> pilot, std::uint64_t seed,
               Autopilot::Reporter report = {});
  /// @brief Gives the engine its input back if the pilot still has it.
  ~AutopilotRun() override;
  AutopilotRun(const AutopilotRun&) = delete;
  AutopilotRun& operator=(const AutopilotRun&) = delete;

  void Begin() override;
  void BeforeFrame() override;
  [[nodiscard]] bool Done(std::uint64_t framesStepped) override;
  [[nodiscard]] float FrameDelta() override;
  /// @brief "autopilot: VERDICT (D death(s), R retry(s), S s of game time, seed N)"; exit 0
  /// when the pilot got there, else 1.
  [[nodiscard]] int End(const RunStats& stats) override;

 private:
  engine::Engine& engine_;
  std::shared_ptr<Autopilot> pilot_;
  std::uint64_t seed_;
  Autopilot::Reporter report_;
};

}  // namespace app
