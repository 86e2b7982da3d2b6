// The timed switch-off: hides or destroys its object `time` seconds of scaled time after each
// enable, never inside the enabling call; time 0 means the next delayed-call phase.
#include "game/hazards/offobject.h"

#include <gtest/gtest.h>

#include "game/hazards/HazardTypes.h"
#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Records whether its object was still shown when its Update ran.
struct UpdateProbe : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class TimedSwitchOff : public ::testing::Test {
 protected:
  /// A panel built hidden, configured, then shown: the enable that schedules the switch-off.
  offobject* Panel(bool off, bool destory, float time) {
    panel = &t.engine.CreateObject("AcceptedPanel");
    panel->SetActive(false);
    t.engine.CreateObject("Label", panel);
    auto* c = panel->AddComponent<offobject>();
    c->off = off;
    c->destory = destory;
    c->time = time;
    probe = panel->AddComponent<UpdateProbe>();
    ref = panel;
    return c;
  }

  TestEngine t{RegisterHazardTypes};
  engine::SceneObject* panel = nullptr;
  UpdateProbe* probe = nullptr;
  engine::Ref<engine::SceneObject> ref;
};

TEST_F(TimedSwitchOff, HidesAfterItsTime) {
  Panel(true, false, 1.f);
  panel->SetActive(true);
  t.Steps(59);  // 0.98 s
  EXPECT_TRUE(panel->ActiveSelf());
  t.Steps(2);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(ref);  // hidden, not destroyed
}

TEST_F(TimedSwitchOff, TimeZeroHidesAtTheNextDelayedCallPhaseNotInsideTheEnable) {
  Panel(true, false, 0.f);
  panel->SetActive(true);
  EXPECT_TRUE(panel->ActiveSelf());
  t.Steps(1);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(probe->updates, 1);  // the frame's update phase still saw it shown
}

TEST_F(TimedSwitchOff, EachShowingIsHiddenAgain) {
  Panel(true, false, 0.5f);
  for (int showing = 0; showing < 3; ++showing) {
    panel->SetActive(true);
    t.Steps(29);
    EXPECT_TRUE(panel->ActiveSelf()) << "showing " << showing;
    t.Steps(2);
    EXPECT_FALSE(panel->ActiveSelf()) << "showing " << showing;
  }
}

TEST_F(TimedSwitchOff, ShownAgainBeforeAnEarlierSwitchOffRanKeepsItsFullTime) {
  Panel(true, false, 1.f);
  panel->SetActive(true);
  t.Steps(30);
  panel->SetActive(false);  // hidden by something else half-way
  t.Steps(24);
  panel->SetActive(true);  // shown again at 0.9 s
  t.Steps(12);             // past the first showing's 1 s
  EXPECT_TRUE(panel->ActiveSelf());
  t.Steps(50);  // 1.03 s after the second showing
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(TimedSwitchOff, DestroysWithItsChildren) {
  Panel(false, true, 0.25f);
  panel->SetActive(true);
  engine::Ref<engine::SceneObject> label = panel->Find("Label");
  t.Steps(14);
  EXPECT_TRUE(ref);
  t.Steps(2);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(label);
}

TEST_F(TimedSwitchOff, BothFlagsEndDestroyed) {
  Panel(true, true, 0.f);
  panel->SetActive(true);
  t.Steps(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(t.log->ContainsSubstring("Invoke"));  // both calls reached their operations
}

TEST_F(TimedSwitchOff, NeitherFlagSchedulesNothing) {
  offobject* c = Panel(false, false, 0.f);
  panel->SetActive(true);
  EXPECT_FALSE(c->IsInvoking("offtime"));
  EXPECT_FALSE(c->IsInvoking("offtime1"));
  t.Steps(5);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(TimedSwitchOff, WaitsWhileTimeStandsStill) {
  Panel(true, false, 0.1f);
  t.engine.time().SetTimeScale(0.f);
  panel->SetActive(true);
  t.Steps(30);
  EXPECT_TRUE(panel->ActiveSelf());
  t.engine.time().SetTimeScale(1.f);
  t.Steps(5);
  EXPECT_TRUE(panel->ActiveSelf());
  t.Steps(2);
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(TimedSwitchOff, DisabledComponentStillSwitchesOffWhenDue) {
  offobject* c = Panel(true, false, 0.2f);
  panel->SetActive(true);
  c->SetEnabled(false);
  t.Steps(13);
  EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
