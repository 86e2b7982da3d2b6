// The simulated services' timeline: work runs on the main loop once its time on the run's
// clock has come, in due order and then the order given, and never once its service is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/services/simulated/ServiceTimeline.h"
#include "support/TestEngine.h"

namespace {

using testing_support::kFrame;
using testing_support::TestEngine;

TEST(ServiceTimeline, WorkRunsWhenItsTimeHasComeInDueOrderThenTheOrderGiven) {
  TestEngine t;
  services::ServiceTimeline timeline(t.engine.poster(), t.engine.clock());
  std::vector<std::string> ran;
  // The name is captured by value because the returned work runs long after this call's parameter
  // is gone; the engine and the list are captured by reference.
  auto at = [&](const char* name) {
    return [&, name] { ran.push_back(std::string(name) + "@" + std::to_string(t.engine.time().frameCount())); };
  };
  timeline.After(0.5, at("b"));
  timeline.After(0.1, at("a"));
  timeline.After(0.5, at("c"));
  timeline.After(0, at("now"));
  EXPECT_TRUE(ran.empty()) << "never inside After";
  EXPECT_EQ(timeline.Waiting(), 4u);
  t.Steps(40);
  // At 60 frames a second, 0.1 s is 6 frames and 0.5 s is 30, and each piece runs on the frame
  // after. "b" and "c" share a due time, so they keep the order they were given in.
  EXPECT_EQ(ran, (std::vector<std::string>{"now@1", "a@7", "b@31", "c@31"}));
  EXPECT_EQ(timeline.Waiting(), 0u);
}

TEST(ServiceTimeline, WorkCanScheduleMoreAndWaitingWorkIsDroppedWithItsService) {
  TestEngine t;
  auto ran = std::make_shared<int>(0);
  {
    services::ServiceTimeline timeline(t.engine.poster(), t.engine.clock());
    timeline.After(0.05, [&timeline, ran] {
      ++*ran;
      timeline.After(0.05, [ran] { ++*ran; });
    });
    // Each 0.05 s wait is 3 frames, so 20 frames cover the first piece and the one it schedules.
    t.Steps(20);
    EXPECT_EQ(*ran, 2);
    // Still waiting when the block ends, so the count must stay at 2 through the later steps.
    timeline.After(0.05, [ran] { ++*ran; });
  }
  t.Steps(20);
  EXPECT_EQ(*ran, 2);
}

TEST(ServiceTimeline, FollowsTheClockNotTheFrames) {
  TestEngine t;
  services::ServiceTimeline timeline(t.engine.poster(), t.engine.clock());
  int ran = 0;
  timeline.After(3600, [&] { ++ran; });
  t.Steps(5);
  EXPECT_EQ(ran, 0);
  t.engine.clock().Advance(engine::TimeSpan::FromHours(1));
  t.Steps(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
