// The virtual display the window tests run in: a run's exit code comes through, and runs
// started together each get a server of their own (two "xvfb-run -a" started together could
// share one, and the second then lost its display when the first's server went away).
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "XvfbRun.h"
#include "support/RunGame.h"

namespace {

TEST(VirtualDisplay, PassesTheRunsExitCodeThrough) {
  if (!window_test::HaveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed";
  const auto r = testing_support::RunCommand(window_test::InVirtualDisplay("64x64x24") +
                                             "sh -c 'test -n \"$DISPLAY\" && exit 3'");
  EXPECT_EQ(r.exitCode, 3) << r.output;
}

TEST(VirtualDisplay, RunsStartedTogetherGetDisplaysOfTheirOwn) {
  if (!window_test::HaveXvfbRun()) GTEST_SKIP() << "Xvfb is not installed";
  const std::string one = window_test::InVirtualDisplay("64x64x24") + "sh -c 'echo \"$DISPLAY\"; sleep 1' & ";
  const auto r = testing_support::RunCommand(one + one + one + one + "wait");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::istringstream lines(r.output);
  std::set<std::string> displays;
  int runs = 0;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == ':') {
      ++runs;
      displays.insert(line);
    }
  EXPECT_EQ(runs, 4) << r.output;
  EXPECT_EQ(displays.size(), 4u) << r.output;
}

}  // namespace
