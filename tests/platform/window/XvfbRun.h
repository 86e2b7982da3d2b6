#pragma once
// What the window tests put in front of a run under xvfb-run.

namespace window_test {

// The GL driver and D-Bus, loaded by SDL in a window run, leak at exit in ways the leak
// checker cannot pin on a library (the driver is unloaded by then); the sanitizer build's
// other checks stay on for these runs, and the unit tests keep the leak check.
inline constexpr const char* kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0 ";

}  // namespace window_test
