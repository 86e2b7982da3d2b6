// Animator controllers and clip players: parameters fire transitions, states ease the object's
// pose on scaled time (frozen at time scale 0), unknown states warn, clip speed sets duration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/ParamNames.h"
#include "support/TestEngine.h"

using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// Steps a test engine frame by frame and reads back the state, the progress and the object's
// transform. The door tests share a fixture that builds one animator with four states and two
// transitions on the parameter "bigdoor"; a test sets the parameter or calls Play, then steps. The
// clip tests each build their own engine, since they need no states. Frame counts assume 60 frames
// a second, so this one-second ease takes 60 steps, and tests that wait for an end add one step
// for rounding in the summed frame times.
constexpr float kOpenSeconds = 1.f;
const glm::vec3 kOpenPosition{0.f, 0.f, 0.5f};
const glm::vec3 kOpenEuler{0.f, 90.f, 0.f};

// Gives the turn between two rotations in degrees. A quaternion and its negative are the same
// rotation, hence the absolute value; rounding can push the dot product above 1, where acos would
// give NaN, hence the min. For no turn against a 90 degree turn the dot product is 0.7071, acos
// gives 45 degrees, and doubling gives 90.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
}

class DoorAnimator : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built detached so the fields are in place when Awake enters the default state.
    auto obj = t.engine.NewDetachedObject("Door");
    auto a = std::make_unique<engine::Animator>();
    // The flag after the name says whether the state has a pose, and the last number is its ease
    // time in seconds: "slam" takes none, and "idle" has no pose at all.
    a->states = {{"closed", true, glm::vec3(0.f), glm::vec3(0.f), kOpenSeconds},
                 {"open", true, kOpenPosition, kOpenEuler, kOpenSeconds},
                 {"slam", true, glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f), 0.f},
                 {"idle", false, glm::vec3(0.f), glm::vec3(0.f), kOpenSeconds}};
    a->transitions = {{"bigdoor", true, "open"}, {"bigdoor", false, "closed"}};
    a->defaultState = "closed";
    // The raw pointers are taken before ownership moves on, first to the object and then to the
    // engine, and serve the tests for as long as the engine keeps the door.
    anim = static_cast<engine::Animator*>(obj->AddComponentInstance(std::move(a)));
    door = obj.get();
    door->SetLocalPosition({3.f, 0.f, 0.f});  // away from "closed": Awake must snap it back
    engine::StagedScene staged;
    staged.objects.push_back(std::move(obj));
    t.engine.AttachStaged(std::move(staged));
  }

  [[nodiscard]] glm::quat OpenRotation() const { return glm::quat(glm::radians(kOpenEuler)); }
  // Both parts must match, so a door that has moved but not yet turned does not count as open.
  [[nodiscard]] bool AtOpenPose() const {
    return glm::length(door->LocalPosition() - kOpenPosition) < 1e-4f &&
           AngleBetween(door->LocalRotation(), OpenRotation()) < 0.01f;
  }

  TestEngine t;
  engine::SceneObject* door = nullptr;
  engine::Animator* anim = nullptr;
};

// Full progress without a single step, and the door is back from x = 3, so entering the default
// state placed it at once.
TEST_F(DoorAnimator, AwakeEntersDefaultStateWithoutEasing) {
  EXPECT_EQ(anim->CurrentState(), "closed");
  EXPECT_FLOAT_EQ(anim->PoseProgress(), 1.f);
  EXPECT_EQ(door->LocalPosition(), glm::vec3(0.f));
}

TEST_F(DoorAnimator, ParameterOpensDoorOverTheStateDuration) {
  anim->SetBool("bigdoor", true);
  EXPECT_EQ(anim->CurrentState(), "open");
  EXPECT_TRUE(anim->GetBool("bigdoor"));

  // Progress counts time evenly while the position follows the curve: 0.15625 of the 0.5 travel
  // puts z near 0.078.
  t.Steps(15);  // a quarter of the way: smoothstep(0.25) = 0.15625
  EXPECT_NEAR(anim->PoseProgress(), 0.25f, 1e-4f);
  EXPECT_NEAR(door->LocalPosition().z, 0.15625f * kOpenPosition.z, 1e-4f);
  EXPECT_FALSE(AtOpenPose());

  // 15 and 46 make 61 steps, one more than the ease needs.
  t.Steps(46);
  EXPECT_FLOAT_EQ(anim->PoseProgress(), 1.f);
  EXPECT_TRUE(AtOpenPose());

  anim->SetBool("bigdoor", false);
  EXPECT_EQ(anim->CurrentState(), "closed");
  t.Steps(61);
  EXPECT_LT(glm::length(door->LocalPosition()), 1e-4f);
}

TEST_F(DoorAnimator, PoseStandsStillAtTimeScaleZero) {
  t.engine.time().SetTimeScale(0.f);
  anim->SetBool("bigdoor", true);
  // Two seconds of frames, twice the ease time. The state changes at once; only the pose waits.
  t.Steps(120);
  EXPECT_EQ(anim->CurrentState(), "open");
  EXPECT_FLOAT_EQ(anim->PoseProgress(), 0.f);
  EXPECT_EQ(door->LocalPosition(), glm::vec3(0.f));

  t.engine.time().SetTimeScale(1.f);
  t.Steps(61);
  EXPECT_TRUE(AtOpenPose());
}

TEST_F(DoorAnimator, AnimatorSpeedShortensTheEase) {
  anim->speed = 2.f;
  anim->SetBool("bigdoor", true);
  // At speed 2 the one-second ease takes 30 frames, plus one for rounding.
  t.Steps(31);
  EXPECT_TRUE(AtOpenPose());
}

TEST_F(DoorAnimator, ZeroDurationSnaps) {
  // No step follows, so Play itself must set the pose.
  anim->Play("slam");
  EXPECT_EQ(door->LocalPosition(), glm::vec3(0.f, 1.f, 0.f));
  EXPECT_FLOAT_EQ(anim->PoseProgress(), 1.f);
}

TEST_F(DoorAnimator, PlayingTheCurrentStateRestartsIt) {
  anim->Play("open");
  t.Steps(30);
  // After 30 of 60 frames the curve stands at one half, so z is about 0.25.
  const glm::vec3 midway = door->LocalPosition();
  anim->Play("open");
  EXPECT_FLOAT_EQ(anim->PoseProgress(), 0.f);
  t.Steps(1);
  // Restarted from where it was, not from the closed pose.
  EXPECT_GE(door->LocalPosition().z, midway.z);
  // Still short of the open pose, so the restart eases again and does not jump to the end.
  EXPECT_LT(door->LocalPosition().z, kOpenPosition.z);
}

TEST_F(DoorAnimator, StateWithoutPoseLeavesTheObjectAlone) {
  door->SetLocalPosition({1.f, 2.f, 3.f});
  anim->Play("idle");
  // Longer than the state's one second, so a pose applied late would show as well.
  t.Steps(90);
  EXPECT_EQ(anim->CurrentState(), "idle");
  EXPECT_EQ(door->LocalPosition(), glm::vec3(1.f, 2.f, 3.f));
}

TEST_F(DoorAnimator, UnknownStateWarnsAndChangesNothing) {
  anim->Play("ajar");
  EXPECT_TRUE(t.log->Contains("Animator on 'Door': no state 'ajar'"));
  EXPECT_EQ(anim->CurrentState(), "closed");
  t.Steps(10);
  EXPECT_EQ(door->LocalPosition(), glm::vec3(0.f));
}

TEST_F(DoorAnimator, UnknownParameterIsAddedWithoutFiringAnything) {
  EXPECT_FALSE(anim->HasParameter("lit"));
  EXPECT_FALSE(anim->GetBool("lit"));
  // No transition names "lit", so the state stays, and the new parameter is accepted without a log
  // entry.
  anim->SetBool("lit", true);
  EXPECT_TRUE(anim->HasParameter("lit"));
  EXPECT_TRUE(anim->GetBool("lit"));
  EXPECT_EQ(anim->CurrentState(), "closed");
  EXPECT_TRUE(t.log->Entries().empty());
}

// --- Clip animations ---

using testing_support::FloatName;

// The frame count is 60 divided by the speed: 30 at speed 2, 120 at speed 0.5.
struct ClipCase {
  float speed;
  int framesToFinish;  // at 60 frames per second, 1 s clip
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << "speed " << c.speed << ", " << c.framesToFinish << " frames";
}

class ClipSpeed : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipSpeed, SpeedSetsHowLongTheClipPlays) {
  TestEngine t;
  auto* clip = t.engine.CreateObject("Lever").AddComponent<engine::ClipAnimation>();
  clip->clips = {{"pull", 1.f, 1.f}, {"idle", 5.f, 1.f}};
  // The speed is set before the clip starts; if it were refused, the frame counts below would
  // measure the wrong speed, so the test stops here.
  ASSERT_TRUE(clip->SetSpeed("pull", GetParam().speed));
  ASSERT_TRUE(clip->Play("pull"));
  EXPECT_EQ(clip->PlayingClip(), "pull");
  // Checks two frames before the expected end and one after it: at speed 1 the clip plays at step
  // 58 and is over at step 61.
  t.Steps(GetParam().framesToFinish - 2);
  EXPECT_TRUE(clip->isPlaying());
  t.Steps(3);
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(clip->PlayingClip(), "");
}

INSTANTIATE_TEST_SUITE_P(Speeds, ClipSpeed,
                         ::testing::Values(ClipCase{1.f, 60}, ClipCase{2.f, 30}, ClipCase{0.5f, 120}),
                         [](const auto& info) { return "speed" + FloatName(info.param.speed); });

TEST(ClipAnimation, UnknownClipIsRefused) {
  TestEngine t;
  auto* clip = t.engine.CreateObject("Lever").AddComponent<engine::ClipAnimation>();
  clip->clips = {{"pull", 1.f, 1.f}};
  EXPECT_FALSE(clip->Play("push"));
  EXPECT_FALSE(clip->SetSpeed("push", 2.f));
  EXPECT_FALSE(clip->isPlaying());
  // The refused call must not have changed the speed of the clip that does exist.
  EXPECT_FLOAT_EQ(clip->clips[0].speed, 1.f);
}

TEST(ClipAnimation, ClipWaitsAtTimeScaleZero) {
  TestEngine t;
  auto* clip = t.engine.CreateObject("Lever").AddComponent<engine::ClipAnimation>();
  clip->clips = {{"pull", 0.5f, 1.f}};
  t.engine.time().SetTimeScale(0.f);
  clip->Play("pull");
  // Two seconds of frames pass, but no scaled time, so the clip cannot end.
  t.Steps(120);
  EXPECT_TRUE(clip->isPlaying());
}

}  // namespace
