#pragma once
// A log sink for runs whose own lines are the report (the autopilot's events, the scene
// check's problems): the game's warnings and errors still reach the terminal, its info
// lines do not.

#include <string_view>

#include "platform/engine/Log.h"

namespace app {

class ProblemSink final : public engine::LogSink {
 public:
  /// @brief Warnings and errors to stderr as "warning: ..." / "error: ..."; info is dropped.
  void Write(engine::LogLevel level, std::string_view message) override;
};

}  // namespace app
