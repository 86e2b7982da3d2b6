#pragma once
// What the window tests put in front of a run in a virtual display, and whether there is one.

#include <string>

#include "support/RunGame.h"

namespace window_test {

// The GL driver and D-Bus, loaded by SDL in a window run, leak at exit in ways the leak
// checker cannot pin on a library (the driver is unloaded by then); the sanitizer build's
// other checks stay on for these runs, and the unit tests keep the leak check.
inline constexpr const char* kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0 ";

inline bool HaveXvfbRun() { return testing_support::RunCommand("command -v Xvfb > /dev/null").exitCode == 0; }

/// @brief The start of a shell command run in a virtual display of its own, `screen` being
/// "WIDTHxHEIGHTxDEPTH". Each run gets a free display from the server itself, so window tests
/// of several build trees on one machine never share (and lose) a display.
inline std::string InVirtualDisplay(const std::string& screen) {
  return std::string("'") + HV_WITH_XVFB + "' " + screen + " ";
}

}  // namespace window_test
