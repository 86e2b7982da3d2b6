// hollowvigil: parses the command line and starts the chosen run.
#include <cstdio>

#include "app/RunOptions.h"
#include "app/Runs.h"
#include "app/WindowedRun.h"

// Maps the parsed options to one run, whose return value becomes the process's exit code.
int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  const app::RunOptions& o = parsed.options;
  if (o.checkScenes) return app::CheckScenes(o);
  // The autopilot option alone is enough to go headless; a window needs both flags off.
  if (!o.headless && !o.autopilot) return app::RunWindowed(o);
  return app::RunHeadless(o);
}
