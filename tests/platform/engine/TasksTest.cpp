// Frame tasks and delayed calls: when they run within the frame, scaled against real time,
// and how they stop with their component.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/TypeRegistry.h"
#include "support/ParamNames.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// Runs coroutines and named delayed calls on a component, steps the engine frame by frame and
// compares counters that the work leaves behind. A task goes from StartTask to its first co_await
// at once and is resumed by later steps; Invoke looks up an operation by the name given in
// Register and queues it. Both depend on the engine's clock, so delays are turned into frames of
// kFrame, 60 to the second. The later tests feed that clock odd time scales and deltas.
struct Timed : engine::Component {
  std::vector<std::string> events;
  int pings = 0;
  int adds = 0;
  // Adds one more than its argument, so that even a call with a made-up 0 would show in adds.
  void Add(int n) { adds += n + 1; }
  void Ping() { ++pings; events.push_back("Ping@" + std::to_string(engine().time().frameCount())); }
  void Update() override { events.push_back("Update"); }

  // The pointer usually leads to a local of the test body, so the engine must not be stepped after
  // that local is gone.
  engine::FrameTask WaitScaled(float s, int* done) {
    co_await engine::WaitForSeconds{s};
    ++*done;
  }
  engine::FrameTask WaitReal(float s, int* done) {
    co_await engine::WaitForSecondsRealtime{s};
    ++*done;
  }
  // Counts before it waits, so the synchronous run inside StartTask already gives 1 and each
  // resumption adds one.
  engine::FrameTask EveryFrame(int* count) {
    for (;;) {
      ++*count;
      co_await engine::NextFrame{};
    }
  }
};

// The names given to Op are the ones Invoke takes. "Add" is registered although it needs an
// argument, so that its refusal can be tested.
void Register(engine::TypeRegistry& r) { r.Component<Timed>("Timed").Op("Ping", &Timed::Ping).Op("Add", &Timed::Add); }

struct TasksFixture : ::testing::Test {
  TestEngine t{Register};
  // Initialised from t, so it has to stay declared after it.
  Timed* c = t.engine.CreateObject("T").AddComponent<Timed>();
};

// The count goes 1 at the start, 2 after one step and 5 after three more: one resumption for each
// frame.
TEST_F(TasksFixture, TaskRunsSynchronouslyToItsFirstWaitThenOncePerFrame) {
  int count = 0;
  c->StartTask(c->EveryFrame(&count));
  EXPECT_EQ(count, 1);
  t.engine.Step(kFrame);
  EXPECT_EQ(count, 2);
  t.Steps(3);
  EXPECT_EQ(count, 5);
}

TEST_F(TasksFixture, TaskStartedInUpdateWaitsForTheNextFrame) {
  struct Starter : engine::Component {
    int count = 0;
    bool started = false;
    engine::FrameTask Loop() {
      for (;;) {
        ++count;
        co_await engine::NextFrame{};
      }
    }
    void Update() override {
      // Without the flag each Update would start another loop and the count would grow by more
      // than one per frame.
      if (!started) StartTask(Loop());
      started = true;
    }
  };
  auto* s = t.engine.CreateObject("S").AddComponent<Starter>();
  t.engine.Step(kFrame);
  EXPECT_EQ(s->count, 1);  // not resumed again in the task phase of the same frame
  t.engine.Step(kFrame);
  EXPECT_EQ(s->count, 2);
}

// Invoke just queues the call, which is why pings is still 0 and IsInvoking true right after it.
// The log of events then shows the order within the frame.
TEST_F(TasksFixture, DelayZeroRunsInTheDelayedCallPhaseNotInsideTheCall) {
  c->Invoke("Ping", 0.f);
  EXPECT_EQ(c->pings, 0);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  t.engine.Step(kFrame);
  EXPECT_EQ(c->pings, 1);
  EXPECT_EQ(c->events, (std::vector<std::string>{"Update", "Ping@1"}));  // after Update
  EXPECT_FALSE(c->IsInvoking("Ping"));
}

TEST_F(TasksFixture, DelayedCallRunsAtItsScaledDueTime) {
  c->Invoke("Ping", 0.5f);
  // 29 frames are about 0.483 s, just short of the delay, so a call that came one frame early
  // would be caught.
  t.Steps(29);
  EXPECT_EQ(c->pings, 0);
  t.engine.Step(kFrame);  // 30 frames = 0.5 s
  EXPECT_EQ(c->pings, 1);
}

struct ScaleCase {
  const char* name;
  bool realtime;
  // Whether the wait has ended after 60 frames at time scale 0.
  bool expectDoneWhilePaused;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class TimeScaleZero : public TasksFixture, public ::testing::WithParamInterface<ScaleCase> {};

// The wait of 0.25 s is 15 frames. The 60 paused frames are a full second of real time, enough for
// the real wait and nothing for the scaled one. The 16 frames after the pause cover the scaled
// wait with one to spare, and a final count of 1 in both cases shows that neither task ran twice.
TEST_P(TimeScaleZero, ScaledWaitsStandStillRealWaitsDoNot) {
  int done = 0;
  c->StartTask(GetParam().realtime ? c->WaitReal(0.25f, &done) : c->WaitScaled(0.25f, &done));
  t.engine.time().SetTimeScale(0.f);
  t.Steps(60);
  EXPECT_EQ(done, GetParam().expectDoneWhilePaused ? 1 : 0);
  t.engine.time().SetTimeScale(1.f);
  t.Steps(16);
  EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, TimeScaleZero,
                         ::testing::Values(ScaleCase{"scaled", false, false}, ScaleCase{"realtime", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TasksFixture, DelayedCallsWaitAtTimeScaleZero) {
  c->Invoke("Ping", 0.f);
  t.engine.time().SetTimeScale(0.f);
  t.engine.Step(kFrame);  // delay 0 is due at once, time does not have to move
  EXPECT_EQ(c->pings, 1);
  c->Invoke("Ping", 0.1f);
  // 30 frames are half a second of real time, well past 0.1 s, yet scaled time has not moved. Back
  // at scale 1, 6 frames make up the whole 0.1 s.
  t.Steps(30);
  EXPECT_EQ(c->pings, 1);
  t.engine.time().SetTimeScale(1.f);
  t.Steps(6);
  EXPECT_EQ(c->pings, 2);
}

TEST_F(TasksFixture, TaskStopsForGoodWhenComponentIsDisabled) {
  int count = 0;
  c->StartTask(c->EveryFrame(&count));
  c->SetEnabled(false);
  t.Steps(3);
  c->SetEnabled(true);
  t.Steps(3);
  // The 1 comes from the synchronous run in StartTask. Enabling the component again does not
  // resume the task: it was dropped, not paused, as the task count of 0 confirms.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(t.engine.TaskCount(), 0u);
}

TEST_F(TasksFixture, TaskStopsWhenObjectIsDeactivatedOrDestroyed) {
  int a = 0;
  int b = 0;
  auto& o2 = t.engine.CreateObject("T2");
  auto* c2 = o2.AddComponent<Timed>();
  c->StartTask(c->EveryFrame(&a));
  c2->StartTask(c2->EveryFrame(&b));
  // Deactivating stops the task right away, so a stays 1, whereas Destroy takes effect later in
  // the frame and leaves b one more resumption.
  c->sceneObject().SetActive(false);
  t.engine.Destroy(&o2);
  t.Steps(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);  // still resumed in the frame of the destroy request, gone after
}

TEST_F(TasksFixture, StopTaskFromInsideTheTaskIsSafe) {
  struct SelfStop : engine::Component {
    engine::TaskHandle h;
    int runs = 0;
    engine::FrameTask Run() {
      for (;;) {
        ++runs;
        co_await engine::NextFrame{};
        StopTask(h);
      }
    }
  };
  auto* s = t.engine.CreateObject("S").AddComponent<SelfStop>();
  // The task has already run to its first wait when h is assigned. That works because StopTask(h)
  // comes after the wait; placed before it, the first pass would use an unset handle.
  s->h = s->StartTask(s->Run());
  t.Steps(3);
  // The first run gives 1. In the next frame the task stops itself, loops round to give 2 and
  // waits; the remaining steps do not resume it.
  EXPECT_EQ(s->runs, 2);  // a task stopped from inside runs on to its next wait, then never again
  EXPECT_EQ(t.engine.TaskCount(), 0u);
}

// A delayed call differs from a task here: disabling the component ends its tasks but leaves its
// calls. The 0.1 s are 6 frames, so 10 steps are enough for the call to come due.
TEST_F(TasksFixture, DelayedCallsSurviveDisableAndAreDroppedOnDestroy) {
  c->Invoke("Ping", 0.1f);
  c->SetEnabled(false);
  t.Steps(10);
  EXPECT_EQ(c->pings, 1);

  auto& o2 = t.engine.CreateObject("T2");
  auto* c2 = o2.AddComponent<Timed>();
  c2->Invoke("Ping", 0.1f);
  // The Ref turns false once its component is gone. After the steps c2 is a dangling pointer, so
  // the test asks the Ref and does not read c2->pings.
  engine::Ref<Timed> ref(c2);
  t.engine.Destroy(&o2);
  t.Steps(10);
  EXPECT_FALSE(ref);
}

TEST_F(TasksFixture, WhatEndedOnItsOwnNeverHidesWhatStillRunsFromStopAndCancel) {
  // Each way a task or delayed call ends is counted off once: after a task stopped from
  // inside itself, one finished, one stopped by handle and a call that ran, stopping all of
  // the component's tasks and cancelling its calls still finds the ones left.
  struct Mixed : engine::Component {
    engine::TaskHandle self;
    int left = 0;
    engine::FrameTask StopsItself() {
      for (;;) {
        co_await engine::NextFrame{};
        StopTask(self);
      }
    }
    engine::FrameTask Forever() {
      for (;;) {
        ++left;
        co_await engine::NextFrame{};
      }
    }
    engine::FrameTask Once() { co_return; }
    void Ping() { ++pings; }
    int pings = 0;
  };
  // Needs its own engine, because the fixture's Register does not know Mixed.
  TestEngine local([](engine::TypeRegistry& r) { r.Component<Mixed>("Mixed").Op("Ping", &Mixed::Ping); });
  auto* m = local.engine.CreateObject("M").AddComponent<Mixed>();
  m->self = m->StartTask(m->StopsItself());
  m->StartTask(m->Once());
  engine::TaskHandle byHandle = m->StartTask(m->Forever());
  m->StartTask(m->Forever());
  m->StopTask(byHandle);
  m->Invoke("Ping", 0.f);
  // Due after 300 frames, so it is still pending after the 3 steps below, while the call with
  // delay 0 has run.
  m->Invoke("Ping", 5.f);
  local.Steps(3);
  ASSERT_EQ(m->pings, 1);
  // The one left is the second Forever: StopsItself stopped itself, Once finished inside StartTask
  // and the first Forever was stopped by handle.
  ASSERT_EQ(local.engine.TaskCount(), 1u);
  const int before = m->left;
  m->StopAllTasks();
  m->CancelInvoke();
  // 400 frames are about 6.7 s, past the 5 s of the pending call, so a call that escaped
  // CancelInvoke would have run by now.
  local.Steps(400);
  EXPECT_EQ(m->left, before) << "the task left was not stopped";
  EXPECT_EQ(m->pings, 1) << "the call left was not cancelled";
  EXPECT_EQ(local.engine.TaskCount(), 0u);
  // And the component starts anew: what it starts now stops with it too.
  m->StartTask(m->Forever());
  m->Invoke("Ping", 1.f);
  m->SetEnabled(false);
  // Disabling has ended the task but not the call, so the call is cancelled by name. The 100
  // frames below are about 1.67 s, past its delay of 1 s.
  m->CancelInvoke("Ping");
  local.Steps(100);
  EXPECT_EQ(local.engine.TaskCount(), 0u);
  EXPECT_EQ(m->pings, 1);
}

TEST_F(TasksFixture, CancelInvokeByNameAndAll) {
  c->Invoke("Ping", 0.1f);
  c->Invoke("Ping", 0.2f);
  // Cancelling by name drops both pending calls, not just the nearest one; 20 frames are about
  // 0.33 s, past both delays.
  c->CancelInvoke("Ping");
  t.Steps(20);
  EXPECT_EQ(c->pings, 0);
  c->Invoke("Ping", 0.f);
  c->CancelInvoke();
  t.Steps(2);
  EXPECT_EQ(c->pings, 0);
}

TEST_F(TasksFixture, InvokeOfAnUnknownOperationIsAnErrorNamingIt) {
  c->Invoke("Pong", 0.f);
  t.Steps(1);
  // Looked at after a step, so the test does not settle whether the error is logged by Invoke
  // itself or when the call comes due.
  EXPECT_TRUE(t.log->ContainsSubstring("'Pong' is not an operation of Timed"));
}

TEST_F(TasksFixture, InvokeOfAnOperationThatTakesAnArgumentIsRefusedWithAWarningNamingIt) {
  c->Invoke("Add", 0.f);
  EXPECT_FALSE(c->IsInvoking("Add")) << "rule: a delayed call has no argument to pass, so it is not scheduled";
  t.Steps(2);
  EXPECT_EQ(c->adds, 0) << "rule: an operation that takes an argument is never called with a made-up one";
  auto entries = t.log->Entries();
  // Exactly one entry after two steps: the refusal is reported once, and nothing is left in the
  // queue to complain again.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(entries[0].message,
            "Invoke: 'Add' of Timed on 'T' takes an integer; a delayed call passes no argument, "
            "so it was not scheduled");
}

TEST_F(TasksFixture, DueCallsRunInDueTimeThenSchedulingOrder) {
  struct Order : engine::Component {
    std::string seen;
    void A() { seen += "A"; }
    void B() { seen += "B"; }
    void C() { seen += "C"; }
  };
  TestEngine t2([](engine::TypeRegistry& r) {
    r.Component<Order>("Order").Op("A", &Order::A).Op("B", &Order::B).Op("C", &Order::C);
  });
  auto* o = t2.engine.CreateObject("O").AddComponent<Order>();
  // Scheduled first but run last: 0.02 s is not reached until the second frame, while B and A are
  // due in the first. B before A shows that ties follow the order of the Invoke calls, not the
  // names.
  o->Invoke("C", 0.02f);
  o->Invoke("B", 0.f);
  o->Invoke("A", 0.f);
  t2.Steps(3);
  EXPECT_EQ(o->seen, "BAC");
}

TEST(Time, RealDeltaIsClampedAndScaled) {
  TestEngine t;
  t.engine.time().SetTimeScale(0.5f);
  // The 2 s are cut to kMaxDelta first and scaled afterwards, so deltaTime is half of the limit. A
  // negative scale, tried below, becomes 0, so scaled time cannot run backwards.
  t.engine.Step(2.f);
  EXPECT_FLOAT_EQ(t.engine.time().unscaledDeltaTime(), engine::Time::kMaxDelta);
  EXPECT_FLOAT_EQ(t.engine.time().deltaTime(), engine::Time::kMaxDelta * 0.5f);
  EXPECT_NEAR(t.engine.time().time(), engine::Time::kMaxDelta * 0.5, 1e-6);
  t.engine.time().SetTimeScale(-3.f);
  EXPECT_EQ(t.engine.time().timeScale(), 0.f);
}

class UnusableRealDelta : public ::testing::TestWithParam<float> {};

TEST_P(UnusableRealDelta, CountsAsZeroAndLeavesEveryClockUsable) {
  TestEngine t;
  // Moves the clocks off zero, so that a clock reset by the bad delta would be noticed.
  t.Steps(2);
  const double time = t.engine.time().time();
  const double unscaled = t.engine.time().unscaledTime();
  t.engine.Step(GetParam());
  EXPECT_EQ(t.engine.time().unscaledDeltaTime(), 0.f)
      << "rule: a real delta that is not finite or is negative counts as 0";
  EXPECT_EQ(t.engine.time().deltaTime(), 0.f) << "rule: a real delta that is not finite or is negative counts as 0";
  // Compared exactly: a NaN added to a clock would stay in it and never compare equal. Infinity
  // also counts as 0 here and is not cut to kMaxDelta as a long finite frame is.
  EXPECT_EQ(t.engine.time().time(), time) << "rule: the scaled clock stands still for an unusable delta";
  EXPECT_EQ(t.engine.time().unscaledTime(), unscaled) << "rule: the real clock stands still for an unusable delta";
  t.engine.Step(kFrame);
  EXPECT_NEAR(t.engine.time().time(), time + kFrame, 1e-6) << "rule: the next real frame moves the clocks again";
  EXPECT_NEAR(t.engine.time().unscaledTime(), unscaled + kFrame, 1e-6)
      << "rule: the next real frame moves the clocks again";
}

INSTANTIATE_TEST_SUITE_P(Deltas, UnusableRealDelta,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(), -0.5f),
                         [](const auto& info) { return testing_support::FloatName(info.param); });

}  // namespace
