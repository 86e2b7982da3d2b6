#pragma once
// Parses a command line the way main does, from the arguments after the program name.

#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace testing_support {

inline app::ParseResult ParseArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "hollowvigil");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

}  // namespace testing_support
