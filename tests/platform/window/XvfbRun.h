#pragma once
// What the window tests put in front of a run under xvfb-run, and whether there is one.

#include "support/RunGame.h"

namespace window_test {

// The GL driver and D-Bus, loaded by SDL in a window run, leak at exit in ways the leak
// checker cannot pin on a library (the driver is unloaded by then); the sanitizer build's
// other checks stay on for these runs, and the unit tests keep the leak check.
inline constexpr const char* kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0 ";

inline bool HaveXvfbRun() { return testing_support::RunCommand("command -v xvfb-run > /dev/null").exitCode == 0; }

}  // namespace window_test
