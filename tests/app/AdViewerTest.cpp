// The viewer of headless runs: every full-screen ad the game shows is closed once its close
// control shows, after a short pause; a rewarded video is mostly watched to the end and now
// and then skipped; the same seed makes the same choices at the same moments.
#include "app/AdViewer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/RunLoop.h"
#include "platform/services/AdScreen.h"
#include "support/TestEngine.h"

namespace {

using services::FullScreenAdFormat;
using testing_support::TestEngine;

struct Watched {
  std::vector<std::string> lines;  // "<n> <format> closed watched|early at <real seconds>"
  int rewards = 0;
  int early = 0;
  int closed = 0;
};

/// A headless run of `seconds` in which the game asks for `ads` ads at the start, every third
/// an interstitial, the others rewarded videos (countdown 3 s, skip after 1 s).
Watched HeadlessRunShowing(std::uint64_t seed, int ads, double seconds) {
  TestEngine t;
  t.engine.scenes().RegisterBuilder("Room", [](engine::Engine& e) { e.CreateObject("Lamp"); });
  t.engine.scenes().LoadScene("Room");
  auto& screen = services::AdScreenOf(t.engine);
  Watched w;
  for (int i = 0; i < ads; ++i) {
    const bool rewarded = i % 3 != 0;
    const auto format = rewarded ? FullScreenAdFormat::Rewarded : FullScreenAdFormat::Interstitial;
    screen.ShowFullScreen({.network = "test", .format = format, .countdownSeconds = 3.f, .rewarded = rewarded,
                           .skipAfterSeconds = 1.f},
                          {{},
                           [&w] { ++w.rewards; },
                           [&w, &t, i, format](bool watched) {
                             ++w.closed;
                             if (!watched) ++w.early;
                             w.lines.push_back(fmt::format("{} {} closed {} at {:.3f}", i,
                                                           services::FullScreenAdFormatName(format),
                                                           watched ? "watched" : "early", t.engine.time().realTime()));
                           }});
  }
  app::RunOptions options;
  options.seed = seed;
  options.frames = app::HeadlessFrames(seconds);
  app::HeadlessRun run(t.engine, options);
  EXPECT_EQ(app::RunFrames(t.engine, run), 0);
  return w;
}

TEST(AdViewer, TheHeadlessRunClosesEveryAdOnceItsCloseControlShowsAfterAShortPause) {
  const Watched w = HeadlessRunShowing(3, 12, 90.0);
  ASSERT_EQ(w.closed, 12) << "no ad is left on screen";
  EXPECT_EQ(w.rewards + w.early, 8) << "each rewarded video either granted or was skipped";
  double last = 0.0;
  for (const std::string& line : w.lines) {
    const double at = std::stod(line.substr(line.rfind(' ') + 1));
    // 1 frame for the game between two ads and 1 to come up; then the wait and the pause.
    const bool early = line.find("early") != std::string::npos;
    const double wait = early ? 1.0 : 3.0;
    EXPECT_GE(at - last, wait + app::AdViewer::kMinPause - 1e-6) << line;
    EXPECT_LE(at - last, wait + app::AdViewer::kMaxPause + 3 * app::kFrameStep + 1e-6) << line;
    last = at;
  }
}

TEST(AdViewer, OneSeedMakesTheSameChoicesAtTheSameMoments) {
  const Watched a = HeadlessRunShowing(11, 9, 60.0);
  const Watched b = HeadlessRunShowing(11, 9, 60.0);
  EXPECT_EQ(a.lines, b.lines);
  const Watched other = HeadlessRunShowing(12, 9, 60.0);
  EXPECT_NE(a.lines, other.lines) << "another seed, other pauses";
}

TEST(AdViewer, SomeRewardedVideosAreSkippedAndGrantNothing) {
  const Watched w = HeadlessRunShowing(5, 60, 240.0);
  ASSERT_EQ(w.closed, 60);
  EXPECT_GT(w.early, 0);
  EXPECT_GT(w.rewards, w.early) << "most are watched to the end";
  EXPECT_EQ(w.rewards + w.early, 40);
}

}  // namespace
