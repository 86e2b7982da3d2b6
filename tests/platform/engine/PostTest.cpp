// Work posted to the main loop: where in the frame it runs, in which order, what happens to
// work posted while it runs or after the engine is gone, threads posting at once, and frame
// tasks waiting for an outside completion.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Completion.h"
#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// The owner must set out before the first frame reaches this component, because both overrides use
// it unchecked.
struct Recorder : engine::Component {
  std::vector<std::string>* out = nullptr;
  void Start() override { out->push_back("Start"); }
  void Update() override { out->push_back("Update"); }
};

TEST(PostTest, PostedWorkRunsInOrderInTheNextFrameNotInsidePost) {
  TestEngine t;
  std::vector<int> ran;
  // Capturing i by value gives each piece of work its own number, so the vector shows the order of
  // posting.
  for (int i = 0; i < 3; ++i) t.engine.Post([&ran, i] { ran.push_back(i); });
  EXPECT_TRUE(ran.empty()) << "posting never runs the work on the spot";
  t.engine.Step(kFrame);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  t.engine.Step(kFrame);
  EXPECT_EQ(ran.size(), 3u) << "work runs once";
}

TEST(PostTest, PostedWorkRunsAfterTheSceneChangeAndBeforeStartAndUpdate) {
  TestEngine t;
  std::vector<std::string> events;
  t.engine.scenes().RegisterBuilder("Next", [&events](engine::Engine& e) {
    auto* r = e.CreateObject("InNext").AddComponent<Recorder>();
    r->out = &events;
    events.push_back("SceneBuilt");
  });
  t.engine.scenes().LoadScene("Next");
  // The lookup happens when the work runs, not when it is posted. Had the work run ahead of the
  // builder, it would have recorded PostedSeesOldScene.
  t.engine.Post([&] { events.push_back(t.engine.Find("InNext") ? "PostedSeesNewScene" : "PostedSeesOldScene"); });
  t.engine.Step(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"SceneBuilt", "PostedSeesNewScene", "Start", "Update"}));
}

TEST(PostTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
  TestEngine t;
  int frameOfInner = 0;
  // The inner Post is called while the first frame is draining. Running it in that same frame
  // would store 1, while waiting for the next frame stores 2.
  t.engine.Post([&] { t.engine.Post([&] { frameOfInner = static_cast<int>(t.engine.time().frameCount()); }); });
  t.engine.Step(kFrame);
  EXPECT_EQ(frameOfInner, 0);
  t.engine.Step(kFrame);
  EXPECT_EQ(frameOfInner, 2);
}

TEST(PostTest, FailingWorkIsLoggedAndTheRestStillRuns) {
  TestEngine t;
  bool after = false;
  // The failing work goes first, so the flag set by the second one proves that draining continues
  // past an exception.
  t.engine.Post([] { throw std::runtime_error("boom"); });
  t.engine.Post([&] { after = true; });
  t.engine.Step(kFrame);
  EXPECT_TRUE(after);
  EXPECT_TRUE(t.log->Contains("posted work failed: boom"));
}

TEST(PostTest, WorkPostedToAnEngineThatIsGoneIsDroppedNeverRun) {
  // Each closure holds a copy of this pointer, so the use count tells whether the engine or the
  // poster still keeps a closure alive.
  auto ran = std::make_shared<int>(0);
  engine::Poster poster;
  {
    TestEngine t;
    poster = t.engine.poster();
    EXPECT_TRUE(poster.Open());
    poster.Post([ran] { ++*ran; });  // queued, never stepped
  }
  EXPECT_FALSE(poster.Open());
  EXPECT_FALSE(poster.Post([ran] { ++*ran; }));
  EXPECT_EQ(*ran, 0);
  EXPECT_EQ(ran.use_count(), 1) << "dropped work is destroyed, not kept";
  EXPECT_FALSE(engine::Poster{}.Post([] {})) << "a default poster delivers nowhere";
}

TEST(PostThreadTest, PostingAtOnceLosesNothingAndKeepsEachThreadsOrder) {
  TestEngine t;
  constexpr int kThreads = 4;
  constexpr int kEach = 2000;
  // Only work run by Step on the test's own thread touches these vectors, so they need no lock.
  // The posting threads merely capture a reference.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  // Each thread owns a copy of the poster and spins on go, so that all four start posting at about
  // the same time.
  for (int n = 0; n < kThreads; ++n)
    threads.emplace_back([&, n, poster = t.engine.poster()] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kEach; ++i) poster.Post([&seen, n, i] { seen[static_cast<std::size_t>(n)].push_back(i); });
    });
  go = true;
  // Frames run while the threads post: each frame drains what has arrived so far.
  for (int frames = 0; frames < 10000; ++frames) {
    t.engine.Step(kFrame);
    std::size_t total = 0;
    for (const auto& s : seen) total += s.size();
    if (total == static_cast<std::size_t>(kThreads * kEach)) break;
  }
  for (auto& th : threads) th.join();
  // After the joins nothing more can arrive, so this frame drains whatever was left if the loop
  // ran out of frames.
  t.engine.Step(kFrame);
  for (int n = 0; n < kThreads; ++n) {
    const auto& s = seen[static_cast<std::size_t>(n)];
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach)) << "thread " << n;
    // Each thread's numbers must read 0 to 1999 in order. How the threads interleave is left open.
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(s[static_cast<std::size_t>(i)], i) << "thread " << n;
  }
}

TEST(PostThreadTest, PostingWhileTheEngineGoesAwayNeverRunsTheWork) {
  std::atomic<int> ran{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  {
    TestEngine t;
    // The threads keep posting until stop is set, which happens after the engine's scope has
    // ended, so their posters outlive the engine.
    for (int n = 0; n < 3; ++n)
      threads.emplace_back([&ran, &stop, poster = t.engine.poster()] {
        while (!stop.load()) poster.Post([&ran] { ++ran; });
      });
    t.engine.Step(kFrame);
    t.engine.Step(kFrame);
  }
  // The threads are still posting when this count is taken. If it is unchanged after the joins, no
  // work ran once the engine was gone.
  const int atDestruction = ran.load();
  stop = true;
  for (auto& th : threads) th.join();
  EXPECT_EQ(ran.load(), atDestruction);
}

// --- Waiting for an outside completion ---

struct Waiter : engine::Component {
  std::vector<std::string> events;
  // The completion is taken by value, so the coroutine holds its own copy while suspended and does
  // not depend on the caller's argument.
  engine::FrameTask Await(engine::Completion<int> c) {
    events.push_back("waiting");
    const int v = co_await c;
    events.push_back("resumed " + std::to_string(v) + " in frame " + std::to_string(engine().time().frameCount()));
  }
};

struct CompletionFixture : ::testing::Test {
  TestEngine t;
  // This initializer uses the engine, so t must stay declared above w.
  Waiter* w = t.engine.CreateObject("W").AddComponent<Waiter>();
  engine::Completion<int> c;
};

TEST_F(CompletionFixture, TaskResumesInTheFrameWhosePostedWorkCompletedIt) {
  w->StartTask(w->Await(c));
  t.Steps(3);
  EXPECT_EQ(w->events, (std::vector<std::string>{"waiting"}));
  // Joining the worker before the check shows that CompleteVia has returned while the value still
  // waits for the next frame.
  std::thread worker([&] { c.CompleteVia(t.engine.poster(), 7); });
  worker.join();
  EXPECT_FALSE(c.Done()) << "completed through the main loop, not on the worker";
  t.engine.Step(kFrame);  // frame 4
  EXPECT_EQ(w->events, (std::vector<std::string>{"waiting", "resumed 7 in frame 4"}));
}

TEST_F(CompletionFixture, AnAlreadyCompletedCompletionDoesNotSuspend) {
  c.Complete(3);
  w->StartTask(w->Await(c));
  // Frame 0 shows that StartTask runs the body at once: no Step was called, and the co_await went
  // straight through.
  EXPECT_EQ(w->events, (std::vector<std::string>{"waiting", "resumed 3 in frame 0"}));
}

TEST_F(CompletionFixture, ATaskStoppedWhileWaitingIsNotResumedByItsCompletion) {
  w->StartTask(w->Await(c));
  // Deactivating the object ends its task, so the later completion finds nobody to resume and the
  // task count falls to zero.
  w->sceneObject().SetActive(false);
  c.CompleteVia(t.engine.poster(), 1);
  t.Steps(2);
  EXPECT_EQ(w->events, (std::vector<std::string>{"waiting"}));
  EXPECT_EQ(t.engine.TaskCount(), 0u);
}

TEST_F(CompletionFixture, ASecondCompletionKeepsTheFirstValue) {
  c.Complete(1);
  c.Complete(2);
  EXPECT_EQ(c.Value(), 1);
}

}  // namespace
