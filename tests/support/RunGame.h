#pragma once
// Runs a shell command (or the built hollowvigil executable with arguments) and collects
// its exit code and its output (stdout and stderr together), for tests of the command line
// and of whole runs.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct GameRunResult {
  int exitCode = -1;  // -1: did not start or did not exit normally
  std::string output;
};

/// @brief Runs `command` through the shell; quote paths in it with single quotes.
inline GameRunResult RunCommand(const std::string& command) {
  GameRunResult r;
  const std::string cmd = "{ " + command + "; } 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) {
    r.output = "cannot start " + cmd;
    return r;
  }
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
  const int status = pclose(pipe);
  if (status != -1 && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

/// @brief The executable's path, quoted for the shell.
inline std::string GameExecutable() { return std::string("'") + HV_HOLLOWVIGIL_EXE + "'"; }

/// @brief `args` is appended to the command line as is: quote paths with single quotes.
/// `env` goes in front of it (`VAR=value ...`, or `env -u VAR ...`).
inline GameRunResult RunGame(const std::string& args, const std::string& env = "") {
  return RunCommand(env + " " + GameExecutable() + " " + args);
}

}  // namespace testing_support
