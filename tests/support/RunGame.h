#pragma once
// Runs the built hollowvigil executable with arguments and collects its exit code and its
// output (stdout and stderr together), for tests of the command line and whole runs.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace testing_support {

struct GameRunResult {
  int exitCode = -1;  // -1: did not start or did not exit normally
  std::string output;
};

/// @brief `args` is appended to the command line as is: quote paths with single quotes.
/// `env` goes in front of it (`VAR=value ...`, or `env -u VAR ...`).
inline GameRunResult RunGame(const std::string& args, const std::string& env = "") {
  GameRunResult r;
  const std::string cmd = env + " '" + HV_HOLLOWVIGIL_EXE + "' " + args + " 2>&1";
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

}  // namespace testing_support
