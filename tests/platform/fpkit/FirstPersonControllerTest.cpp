// The player controller: walking and running against the level's walls, look limits,
// turning smoothly to face a point (also while the game is paused), and input read once per
// frame whoever asks for it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/fpkit/FirstPersonController.h"
#include "platform/fpkit/KitRig.h"

using kit_testing::BuildPlayer;
using kit_testing::KitEngine;
using kit_testing::PlayerParts;
using kit_testing::RigOptions;
using kit_testing::Wall;

namespace {

// Gives each test its own engine and a player built by BuildPlayer with default options. The
// pointers in p refer to objects of that engine, so it must outlive their use.
class Controller : public ::testing::Test {
 protected:
  void SetUp() override { p = BuildPlayer(t.engine); }
  KitEngine t;
  PlayerParts p;
};

// --------------------------------------------------------------------------------------
// Walking

struct WalkCase {
  const char* name;
  glm::vec2 move;
  bool run;
  glm::vec3 expected;  // after one second facing +Z from the origin
};

class ControllerWalk : public Controller, public ::testing::WithParamInterface<WalkCase> {};

// Sixty steps make one second, so the expected distance is also the speed in metres per second: 2
// walking, 4 running, and 1 with the stick half pushed.
TEST_P(ControllerWalk, MovesAtTheConfiguredSpeedAlongTheBody) {
  // Held input stays in force for every following frame until a test changes it.
  t.input->held.move = GetParam().move;
  t.input->held.run = GetParam().run;
  t.Steps(60);
  const glm::vec3 pos = p.body->Position();
  EXPECT_NEAR(pos.x, GetParam().expected.x, 1e-3f);
  EXPECT_NEAR(pos.y, GetParam().expected.y, 1e-3f);
  EXPECT_NEAR(pos.z, GetParam().expected.z, 1e-3f);
}

// A full diagonal input (1, 1) has length 1.414 and is cut back to length 1, leaving 0.707 on each
// axis, or 2 * 0.707 = 1.414 m after a second.
const float kHalfDiag = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(Inputs, ControllerWalk,
                         ::testing::Values(WalkCase{"Forward", {0.f, 1.f}, false, {0.f, 0.f, 2.f}},
                                           WalkCase{"Backward", {0.f, -1.f}, false, {0.f, 0.f, -2.f}},
                                           WalkCase{"StrafeRight", {1.f, 0.f}, false, {2.f, 0.f, 0.f}},
                                           WalkCase{"RunForward", {0.f, 1.f}, true, {0.f, 0.f, 4.f}},
                                           WalkCase{"HalfStick", {0.f, 0.5f}, false, {0.f, 0.f, 1.f}},
                                           // A full diagonal is no faster than straight ahead.
                                           WalkCase{
                                               "Diagonal", {1.f, 1.f}, false, {2.f * kHalfDiag, 0.f, 2.f * kHalfDiag}},
                                           WalkCase{"Still", {0.f, 0.f}, true, {0.f, 0.f, 0.f}}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// Half a second at 2 m/s gives 1 m, all of it along X: the stick's forward follows the body's yaw,
// not the world's Z.
TEST_F(Controller, WalksInTheDirectionItFaces) {
  p.controller->SetLook(90.f, 0.f);  // facing +X
  t.input->held.move = {0.f, 1.f};
  t.Steps(30);
  EXPECT_NEAR(p.body->Position().x, 1.f, 1e-3f);
  EXPECT_NEAR(p.body->Position().z, 0.f, 1e-3f);
}

TEST_F(Controller, StopsAtAWall) {
  Wall(t.engine, "Wall", {0.f, 1.f, 1.5f}, {4.f, 2.f, 0.2f});  // near face at z = 1.4
  t.input->held.move = {0.f, 1.f};
  // Two seconds of walking would reach z = 4 with no wall, so the mover has ample time to press
  // against it.
  t.Steps(120);
  // Read from the mover rather than written here, so the bounds below follow the radius that is in
  // use.
  const float radius = p.body->GetComponent<engine::CharacterMover>()->radius;
  // The two bounds allow the body to be at most 1 mm into the wall and less than 5 cm short of it.
  EXPECT_LE(p.body->Position().z, 1.4f - radius + 1e-3f);
  EXPECT_GT(p.body->Position().z, 1.4f - radius - 0.05f);
}

TEST_F(Controller, SlidesAlongAWallWhenWalkingIntoItAtAnAngle) {
  // The wall reaches 20 m to either side, far beyond what two seconds of walking can cover, so the
  // player cannot slip round its end.
  Wall(t.engine, "Wall", {0.f, 1.f, 1.5f}, {40.f, 2.f, 0.2f});
  t.input->held.move = {1.f, 1.f};
  t.Steps(120);
  EXPECT_LE(p.body->Position().z, 1.4f);
  // Unhindered, the sideways part is 1.414 * 2 = 2.83 m, so passing 2 m leaves room for some loss
  // against the wall.
  EXPECT_GT(p.body->Position().x, 2.f);  // kept moving sideways along the wall
}

// Frames keep running with the time scale at zero. Look input is not multiplied by time, so it
// needs its own check here: thirty frames of it would otherwise turn the view.
TEST_F(Controller, StandsStillAndIgnoresInputWhilePaused) {
  t.engine.time().SetTimeScale(0.f);
  t.input->held.move = {0.f, 1.f};
  t.input->held.look = {10.f, 5.f};
  t.Steps(30);
  EXPECT_EQ(p.body->Position(), glm::vec3(0.f));
  EXPECT_FLOAT_EQ(p.controller->Yaw(), 0.f);
  EXPECT_FLOAT_EQ(p.controller->Pitch(), 0.f);
}

// Built without the fixture, since BuildPlayer's body comes with a mover. Movement is held for ten
// frames, so a warning repeated each frame would give a count of ten instead of one.
TEST(ControllerWithoutMover, LogsOnceAndStaysPut) {
  KitEngine t;
  auto& body = t.engine.CreateObject("Player");
  auto* controller = body.AddComponent<engine::FirstPersonController>();
  t.input->held.move = {0.f, 1.f};
  t.Steps(10);
  EXPECT_EQ(body.Position(), glm::vec3(0.f));
  EXPECT_EQ(t.log->Count("FirstPersonController on 'Player': no CharacterMover on the same object; the player "
                         "cannot move"),
            1);
  // Without a camera the body is the view.
  EXPECT_EQ(&controller->ViewObject(), &body);
}

// --------------------------------------------------------------------------------------
// Looking

struct LookCase {
  const char* name;
  glm::vec2 perFrame;  // degrees of look input each frame
  int frames;
  float sensitivity;
  float yaw;
  float pitch;
  // Defaulted so that only the inverted cases have to name it.
  bool invert = false;
};

class ControllerLook : public Controller, public ::testing::WithParamInterface<LookCase> {};

// The angle is input per frame * frames * sensitivity, with no frame time in it: 1 degree * 10
// frames * 2.5 = 25. The limits apply to pitch only, while yaw wraps.
TEST_P(ControllerLook, TurnsTheBodyAndPitchesTheCameraWithinTheLimits) {
  const LookCase& c = GetParam();
  p.controller->lookSensitivity = c.sensitivity;
  p.controller->invertLook = c.invert;
  t.input->held.look = c.perFrame;
  t.Steps(c.frames);
  EXPECT_NEAR(p.controller->Yaw(), c.yaw, 1e-3f);
  EXPECT_NEAR(p.controller->Pitch(), c.pitch, 1e-3f);
  // The body only yaws; the camera adds the pitch.
  const glm::vec3 body = p.body->Forward();
  EXPECT_NEAR(body.y, 0.f, 1e-5f);
  // Yaw 0 faces +Z and grows towards +X, hence atan2(x, z) and not the usual (y, x) order.
  EXPECT_NEAR(std::atan2(body.x, body.z), glm::radians(c.yaw), 1e-3f);
  const glm::vec3 view = p.controller->ViewDirection();
  // The view direction has unit length, so its height is the sine of the pitch, positive when
  // looking up.
  EXPECT_NEAR(std::asin(view.y), glm::radians(c.pitch), 1e-3f);
}

// Yaw is kept within a half turn either way: 20 * 10 = 200 becomes 200 - 360 = -160. Pitch input
// of 200 stops at 80. Inverting changes the sign of pitch alone, so with it on, looking down for
// long ends at the upper limit.
INSTANTIATE_TEST_SUITE_P(Inputs, ControllerLook,
                         ::testing::Values(LookCase{"YawRight", {3.f, 0.f}, 10, 1.f, 30.f, 0.f},
                                           LookCase{"YawLeft", {-3.f, 0.f}, 10, 1.f, -30.f, 0.f},
                                           LookCase{"YawWrapsPastHalfTurn", {10.f, 0.f}, 20, 1.f, -160.f, 0.f},
                                           LookCase{"PitchUp", {0.f, 2.f}, 10, 1.f, 0.f, 20.f},
                                           LookCase{"PitchHeldAtTheUpperLimit", {0.f, 10.f}, 20, 1.f, 0.f, 80.f},
                                           LookCase{"PitchHeldAtTheLowerLimit", {0.f, -10.f}, 20, 1.f, 0.f, -80.f},
                                           LookCase{"SensitivityScales", {1.f, 1.f}, 10, 2.5f, 25.f, 25.f},
                                           LookCase{"InvertedLookTurnsPitchOnly", {3.f, 2.f}, 10, 1.f, 30.f, -20.f, true},
                                           LookCase{"InvertedLookHeldAtTheLimit", {0.f, -10.f}, 20, 1.f, 0.f, 80.f, true}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(ControllerStart, TakesItsStartingViewFromTheScene) {
  KitEngine t;
  auto& body = t.engine.CreateObject("Player");
  // The body and the camera are both posed before the controller is added, because it is expected
  // to have taken its yaw and pitch from them without a single frame being run.
  body.SetRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(0.f, 1.f, 0.f)));
  auto& eyes = t.engine.CreateObject("Eyes", &body);
  eyes.AddComponent<engine::Camera>();
  // The sign flips between the two conventions: a turn of -20 degrees about X raises the view,
  // which the controller reports as a pitch of +20.
  eyes.SetLocalRotation(glm::angleAxis(glm::radians(-20.f), glm::vec3(1.f, 0.f, 0.f)));  // looking 20° up
  auto* controller = body.AddComponent<engine::FirstPersonController>();
  EXPECT_NEAR(controller->Yaw(), -90.f, 1e-3f);
  EXPECT_NEAR(controller->Pitch(), 20.f, 1e-3f);
}

// Compares the controller's static view functions with the pose SetLook gives the real objects.
// The pitches all lie within the limit of 80, since a clamped one would make the two sides differ.
TEST_F(Controller, ItsViewMathsGiveTheViewItShows) {
  // Whoever aims the way the controller looks (the autopilot) relies on these.
  for (const glm::vec2 look :
       {glm::vec2(0.f, 0.f), glm::vec2(37.f, 12.f), glm::vec2(-120.f, -45.f), glm::vec2(180.f, 70.f)}) {
    p.controller->SetLook(look.x, look.y);
    const std::string where = "yaw " + std::to_string(look.x) + ", pitch " + std::to_string(look.y);
    const glm::vec3 view = engine::FirstPersonController::ViewRotation(look.x, look.y) * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 shown = p.controller->ViewDirection();
    EXPECT_NEAR(glm::distance(view, shown), 0.f, 1e-5f) << where;
    // Heading and RightOf take only the yaw and are compared with the body, which does not pitch.
    EXPECT_NEAR(glm::distance(engine::FirstPersonController::Heading(look.x), p.body->Forward()), 0.f, 1e-5f) << where;
    EXPECT_NEAR(glm::distance(engine::FirstPersonController::RightOf(look.x), p.body->Right()), 0.f, 1e-5f) << where;
  }
}

TEST_F(Controller, SetLookHoldsPitchWithinTheLimits) {
  p.controller->SetLook(45.f, 120.f);
  EXPECT_FLOAT_EQ(p.controller->Pitch(), 80.f);
  p.controller->SetLook(45.f, -120.f);
  EXPECT_FLOAT_EQ(p.controller->Pitch(), -80.f);
}

// --------------------------------------------------------------------------------------
// Turning to face a point

TEST_F(Controller, TurnsToFaceAPointOverTheGivenTime) {
  // At eye height the turn needs no pitch, so the final view is exactly yaw 90, pitch 0.
  const glm::vec3 target(10.f, kit_testing::kEyeHeight, 0.f);  // due right, at eye height
  p.controller->TurnToFace(target, 0.3f);
  EXPECT_TRUE(p.controller->IsTurning());
  t.Steps(9);  // half the time
  // Halfway through, only wide bounds are checked: the view must have left the start and not yet
  // arrived, whatever the curve of the turn.
  EXPECT_GT(p.controller->Yaw(), 10.f);
  EXPECT_LT(p.controller->Yaw(), 80.f);
  EXPECT_TRUE(p.controller->IsTurning());
  t.Steps(9);
  EXPECT_FALSE(p.controller->IsTurning());
  EXPECT_NEAR(p.controller->Yaw(), 90.f, 1e-3f);
  EXPECT_NEAR(p.controller->Pitch(), 0.f, 1e-3f);
}

TEST_F(Controller, TurnPitchesTheCameraTowardsThePoint) {
  // One metre ahead, on the floor: the eyes are 1.6 m above it.
  p.controller->TurnToFace({0.f, 0.f, 1.6f}, 0.3f);
  t.Steps(18);
  EXPECT_NEAR(p.controller->Yaw(), 0.f, 1e-3f);
  // The point is as far ahead as it is below the eyes, 1.6 m each way, so the view ends 45 degrees
  // down.
  EXPECT_NEAR(p.controller->Pitch(), -45.f, 1e-3f);
}

TEST_F(Controller, LookInputIsIgnoredWhileTurning) {
  p.controller->TurnToFace({10.f, kit_testing::kEyeHeight, 0.f}, 0.3f);
  // Held through all eighteen frames of the turn, 0.3 s at 60 frames a second.
  t.input->held.look = {-20.f, 20.f};
  t.Steps(18);
  EXPECT_NEAR(p.controller->Yaw(), 90.f, 1e-3f);
  t.Steps(1);  // the turn is over: look input counts again
  // One frame of input counts, 90 - 20 = 70; the input ignored during the turn was not saved up.
  EXPECT_NEAR(p.controller->Yaw(), 70.f, 1e-3f);
}

TEST_F(Controller, TurnTakesTheShortWayRound) {
  // From 170 to -170 is 20 degrees through the half turn but 340 the other way.
  p.controller->SetLook(170.f, 0.f);
  p.controller->TurnToFace(
      {-std::sin(glm::radians(10.f)) * 5.f, kit_testing::kEyeHeight, -std::cos(glm::radians(10.f)) * 5.f},
      0.3f);  // yaw -170
  t.Steps(9);
  // Through 180, never back through 0.
  EXPECT_GT(std::fabs(p.controller->Yaw()), 170.f);
  t.Steps(9);
  EXPECT_NEAR(p.controller->Yaw(), -170.f, 1e-3f);
}

TEST_F(Controller, TurnWaitsWhileTheTimeScaleIsZero) {
  t.Steps(1);
  t.engine.time().SetTimeScale(0.f);
  p.controller->TurnToFace({10.f, kit_testing::kEyeHeight, 0.f}, 0.3f);
  // Sixty frames are more than three times the length of the turn, so a turn that ran on unscaled
  // time would have finished.
  t.Steps(60);
  EXPECT_TRUE(p.controller->IsTurning());
  EXPECT_FLOAT_EQ(p.controller->Yaw(), 0.f);
  t.engine.time().SetTimeScale(1.f);
  // The turn then needs its full eighteen frames, as none of its time was used up during the
  // pause.
  t.Steps(18);
  EXPECT_FALSE(p.controller->IsTurning());
  EXPECT_NEAR(p.controller->Yaw(), 90.f, 1e-3f);
}

TEST_F(Controller, TurnWithoutDurationFacesAtOnce) {
  // With a duration of zero the view is set inside the call, so no step is needed before checking
  // it.
  p.controller->TurnToFace({-10.f, kit_testing::kEyeHeight, 0.f}, 0.f);
  EXPECT_FALSE(p.controller->IsTurning());
  EXPECT_NEAR(p.controller->Yaw(), -90.f, 1e-3f);
}

TEST_F(Controller, PointStraightAboveKeepsTheYaw) {
  p.controller->SetLook(33.f, 0.f);
  // The point has no horizontal offset from the eyes and so gives no heading; atan2(0, 0) would
  // yield 0 and swing the view away from 33.
  p.controller->TurnToFace({0.f, 10.f, 0.f}, 0.f);
  EXPECT_NEAR(p.controller->Yaw(), 33.f, 1e-3f);
  EXPECT_NEAR(p.controller->Pitch(), 80.f, 1e-3f);  // as far up as the limit allows
}

// --------------------------------------------------------------------------------------
// Input

TEST(ControllerInput, IsPolledOncePerFrameWhoeverReadsIt) {
  KitEngine t;
  auto p = BuildPlayer(t.engine, RigOptions{{0.f, 0.f, 0.f}, true, true});
  t.Steps(12);
  // One poll for each of the twelve frames, though the controller and the hands both use the
  // input.
  EXPECT_EQ(t.input->polls, 12);
  // A press reaches every reader of the same frame.
  t.input->pressTouch = true;
  t.Steps(1);
  // The hands are a different component from the controller, so a reader that used up the press
  // would leave them without it.
  EXPECT_TRUE(p.playerHands->IsReaching());
}

TEST(ControllerInput, NoSourceMeansNoInput) {
  KitEngine t;
  auto p = BuildPlayer(t.engine);
  t.engine.SetInputSource(nullptr);
  t.Steps(5);
  EXPECT_EQ(p.body->Position(), glm::vec3(0.f));
}

TEST(ControllerInput, DisabledControllerGivesNoInput) {
  KitEngine t;
  auto p = BuildPlayer(t.engine);
  p.controller->SetEnabled(false);
  t.input->held.move = {0.f, 1.f};
  t.Steps(5);
  EXPECT_EQ(p.body->Position(), glm::vec3(0.f));
  // Other components read the input through the controller, so disabling it must blank what it
  // hands out as well as stop its own walking.
  EXPECT_EQ(p.controller->FrameInput().move, glm::vec2(0.f));
}

}  // namespace

namespace {

// The view ray is cast once for the longest reach and shared: every ask must still answer as
// a ray of its own length cast at that moment would.
TEST(ControllerViewRay, SharedRayAnswersEachReachAndSeesEveryChange) {
  KitEngine t;
  PlayerParts p = BuildPlayer(t.engine, RigOptions{glm::vec3(0.f), true});
  // The two reaches differ so that the shared ray is longer than one of the asks it has to answer.
  p.pickUp->pickDistance = 4.f;
  p.controller->interactDistance = 2.f;
  engine::SceneObject& wall = Wall(t.engine, "Wall", {0.f, kit_testing::kEyeHeight, 3.f}, {2.f, 2.f, 0.2f});
  // The reference answer: an uncached cast from the current view that leaves out the player's own
  // body.
  auto fresh = [&](float reach) {
    return t.engine.physics().Raycast(p.controller->ViewOrigin(), p.controller->ViewDirection(), reach, false,
                                      p.body);
  };
  // An ASSERT inside this lambda ends only the lambda, so after a mismatch the later steps still
  // run and report under their own rule.
  auto same = [&](float reach, const char* rule) {
    const auto got = p.controller->ViewRay(reach);
    const auto expected = fresh(reach);
    ASSERT_EQ(got.has_value(), expected.has_value()) << rule;
    if (got) {
      EXPECT_EQ(got->collider, expected->collider) << rule;
      // Compared exactly, since answering from a longer ray must give the very distance a shorter
      // cast would.
      EXPECT_EQ(got->distance, expected->distance) << rule;
    }
  };
  same(2.f, "the face at 2.9 m is out of a 2 m reach");
  same(4.f, "and within a 4 m one");
  // The kept hit lies at 2.9 m and must not be returned for a reach of 1 m.
  same(1.f, "a shorter ask after a longer one");
  // The near face is now at 1.4 m. No frame is stepped anywhere in this test, so a kept ray has to
  // notice each change by itself and cannot rely on a new frame to clear it.
  wall.SetPosition({0.f, kit_testing::kEyeHeight, 1.5f});
  same(2.f, "a wall that moved is met where it is now");
  wall.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  same(4.f, "a wall switched off is not met");
  // Switched on again so that the wall is back in the world when the view turns away from it and
  // then returns.
  wall.GetComponent<engine::BoxCollider>()->SetEnabled(true);
  p.controller->SetLook(90.f, 0.f);
  same(4.f, "a turned view casts anew");
  p.controller->SetLook(0.f, 0.f);
  // Longer than both configured reaches, so a ray kept for 4 m cannot speak for what lies between
  // 4 and 6 m.
  same(6.f, "a reach longer than any cast so far casts anew");
}

}  // namespace
