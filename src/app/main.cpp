// hollowvigil: parses the command line and starts the chosen run.
#include <cstdio>

#include "app/RunOptions.h"
#include "app/Runs.h"
#include "app/WindowRun.h"

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), *parsed.exitCode == 0 ? stdout : stderr);
    return *parsed.exitCode;
  }
  const app::RunOptions& o = parsed.options;
  // A settings file asked for by name must be usable: running on without it would quietly
  // use other addresses and switches than the ones the player chose.
  if (!o.settingsFile.empty() && !app::SettingsFileLoads(o.settingsFile)) return 1;
  if (o.checkScenes) return app::CheckScenes(o);
  if (!o.headless && !o.autopilot) return app::RunWindowed(o);
  return app::RunHeadless(o);
}
