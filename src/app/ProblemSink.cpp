// Problems-only log sink: warnings and errors to stderr, one line each.
#include "app/ProblemSink.h"

#include <cstdio>

namespace app {

void ProblemSink::Write(engine::LogLevel level, std::string_view message) {
  if (level == engine::LogLevel::Info) return;
  std::fprintf(stderr, "%s: %.*s\n", engine::LogLevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace app
