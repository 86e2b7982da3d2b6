// The autopilot under a full-screen ad: it waits for the close control and presses it as a
// player does, says what it saw and did, watches a rewarded video to the end or by seed skips
// it, and leaves the scene's pilot where it was. A small room of its own, with test ads
// shown at set moments, keeps each case short.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "platform/services/AdScreen.h"
#include "support/AdMoments.h"
#include "support/TestEngine.h"

namespace {

using services::FullScreenAdFormat;
using testing_support::AdMoments;
using testing_support::kFrame;
using testing_support::TestAd;
using testing_support::TestEngine;

// Runs an engine and an autopilot side by side and keeps two records of the same ads: heard, what
// the scene's AdMoments component noted, and lines, what the pilot reported. The builder fills
// heard while the scene loads, and Frames then lets the pilot act before each engine step until
// the count runs out or the pilot is done. The tests compare the two records at chosen moments.
// The callbacks capture this, so a room must stay where it was made.
struct AdRoom {
  explicit AdRoom(std::uint64_t seed, std::vector<std::pair<double, services::FullScreenPresentation>> moments) {
    t.engine.scenes().RegisterBuilder("AdRoom", [this, moments](engine::Engine& e) {
      auto* ads = e.CreateObject("Ad breaks").AddComponent<AdMoments>();
      ads->moments = moments;
      // Shares the component's record rather than copying it, so entries added later show up here.
      heard = ads->heard;
    });
    app::AutopilotConfig config;
    config.seed = seed;
    pilot = std::make_unique<app::Autopilot>(t.engine, config, [this](const std::string& l) { lines.push_back(l); });
    t.engine.scenes().LoadScene("AdRoom");
  }
  void Frames(int n) {
    for (int i = 0; i < n && !pilot->Done(); ++i) {
      pilot->BeforeFrame();
      t.engine.Step(kFrame);
    }
  }
  [[nodiscard]] std::vector<std::string> AdLines() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.find("] ad: ") != std::string::npos) out.push_back(l);
    return out;
  }

  // Declared before pilot, so it is destroyed after the pilot that was built on this engine.
  TestEngine t;
  std::unique_ptr<app::Autopilot> pilot;
  std::shared_ptr<std::vector<std::string>> heard;
  std::vector<std::string> lines;
};

TEST(AdPilot, WaitsForTheCloseControlPressesItAndSaysSo) {
  AdRoom room(1, {{1.0, TestAd(FullScreenAdFormat::Interstitial, 3.f)}});
  // The ad comes up at 1 s and counts down 3 s, so at 3 s it has no close control yet; 3 s more
  // leave time for the press.
  room.Frames(60 * 3);
  auto* screen = services::FindAdScreen(room.t.engine);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->FullScreenUp()) << "still counting down";
  EXPECT_EQ(*room.heard, std::vector<std::string>{"opened 0"});
  room.Frames(60 * 3);
  EXPECT_FALSE(screen->FullScreenUp());
  EXPECT_EQ(*room.heard, (std::vector<std::string>{"opened 0", "closed 0 watched"}));
  const auto ad = room.AdLines();
  ASSERT_EQ(ad.size(), 2u);
  EXPECT_NE(ad[0].find("ad: \"Test ad\" on screen (test network - interstitial)"), std::string::npos) << ad[0];
  // The 3.6 s are the 3 s countdown plus a pause of about 0.6 s before the press.
  EXPECT_NE(ad[1].find("ad: pressed \"Close\" after 3.6 s (watched to the end)"), std::string::npos) << ad[1];
  EXPECT_FALSE(room.pilot->Done()) << "an ad is no reason to end the run";
}

TEST(AdPilot, ARewardedVideoIsWatchedToTheEndOrBySeedSkippedTheSameWayEachTime) {
  std::vector<std::string> outcomes;
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    std::vector<std::string> heard[2];
    for (auto& h : heard) {
      AdRoom room(seed, {{0.5, TestAd(FullScreenAdFormat::Rewarded, 4.f)}});
      room.Frames(60 * 6);
      h = *room.heard;
    }
    EXPECT_EQ(heard[0], heard[1]) << "seed " << seed;
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(heard[0].empty());
    outcomes.push_back(heard[0].back());
    if (heard[0].back() == "closed 0 early")
      EXPECT_EQ(heard[0], (std::vector<std::string>{"opened 0", "closed 0 early"})) << "no reward for a skip";
    else
      EXPECT_EQ(heard[0], (std::vector<std::string>{"opened 0", "reward 0", "closed 0 watched"}));
  }
  // Without both outcomes among the 16 seeds, one branch of the loop above would never have been
  // tested.
  EXPECT_NE(std::count(outcomes.begin(), outcomes.end(), "closed 0 early"), 0) << "no seed skips";
  EXPECT_NE(std::count(outcomes.begin(), outcomes.end(), "closed 0 watched"), 0) << "no seed watches";
}

TEST(AdPilot, TheGameStandsStillUnderTheAdAndTheSceneGoesOnAfterIt) {
  AdRoom room(2, {{1.0, TestAd(FullScreenAdFormat::AppOpen, 2.f)}, {1.5, TestAd(FullScreenAdFormat::Interstitial, 1.f)}});
  room.Frames(60 * 2);
  const double gameTime = room.t.engine.time().time();
  // The app-open ad went up at 1 s with a 2 s countdown, so it covers this whole second.
  room.Frames(60);
  EXPECT_DOUBLE_EQ(room.t.engine.time().time(), gameTime) << "suspended under the app-open ad";
  room.Frames(60 * 4);
  EXPECT_EQ(*room.heard,
            (std::vector<std::string>{"opened 0", "closed 0 watched", "opened 1", "closed 1 watched"}));
  EXPECT_GT(room.t.engine.time().time(), gameTime);
  // Two lines for each of the two ads: one when it is seen, one when its close button is pressed.
  EXPECT_EQ(room.AdLines().size(), 4u);
}

}  // namespace
