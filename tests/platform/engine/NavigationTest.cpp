// Tests for scene navigation: the mesh rebuilt from the scene's box colliders, and agents
// walking it in game time (around walls, stopping short, pausing, unreachable goals,
// following a moving target, turning, warping).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneManager.h"
#include "support/ParamNames.h"
#include "support/TestEngine.h"

namespace engine {
namespace {

using testing_support::kFrame;
using testing_support::TestEngine;

// Must match kFrame: Run turns seconds into a frame count with this and then steps kFrame each
// time, so its durations hold only if kFrame is 1/60 s.
constexpr int kFps = 60;

using testing_support::FloatName;

// Ignores y, because the mesh surface may sit slightly off the floor's exact height.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)); }

// Reads the heading from the forward vector: 0 is +Z, 90 is +X, and the result lies between -180
// and 180. The argument order x, z gives this convention and matches Yaw above.
float YawOf(const SceneObject& o) {
  const glm::vec3 f = o.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// Shared setup for the agent tests. Place floors and walls first, call Rebuild, then add agents
// and advance time with Run; a collider added or changed after Rebuild is not in the mesh the test
// walks on.
class NavigationTest : public ::testing::Test {
 protected:
  Engine& e = t.engine;

  // A static floor whose top face is at y = topY.
  SceneObject& AddFloor(glm::vec3 centerTop = {0.f, 0.f, 0.f}, glm::vec2 size = {20.f, 20.f}) {
    auto& o = e.CreateObject("Floor");
    // The scale gives full sizes, so the 0.2 m thick slab is lowered by half of that to bring its
    // top face to the requested height.
    o.SetPosition(centerTop - glm::vec3(0.f, 0.1f, 0.f));
    o.SetLocalScale({size.x, 0.2f, size.y});
    auto* c = o.AddComponent<BoxCollider>();
    c->isStatic = true;
    // This tag makes the box a floor. AddWall leaves it at the default, and a scene holding only
    // such walls gets no mesh.
    c->navArea = "walkable";
    return o;
  }

  // Position, yaw and scale are local, so a parent's scale multiplies the wall's size. The
  // collider is returned so that tests can alter it before the mesh is built or measure the wall's
  // footprint later.
  BoxCollider& AddWall(glm::vec3 center, glm::vec3 scale, float yaw = 0.f, SceneObject* parent = nullptr) {
    auto& o = e.CreateObject("Wall", parent);
    o.SetLocalPosition(center);
    o.SetLocalRotation(Yaw(yaw));
    o.SetLocalScale(scale);
    auto* c = o.AddComponent<BoxCollider>();
    c->isStatic = true;
    return *c;
  }

  NavAgent& AddAgent(glm::vec3 position) {
    auto& o = e.CreateObject("Agent");
    o.SetPosition(position);
    return *o.AddComponent<NavAgent>();
  }

  // A failed ASSERT in here leaves only this helper, not the test that called it, so the test
  // would go on without a mesh.
  void Rebuild() {
    e.navigation().RebuildFromScene();
    ASSERT_TRUE(e.navigation().Mesh().IsBuilt());
  }

  // Steps up to `seconds` of game time; `perFrame` runs before each frame and may stop early
  // by returning false. Returns the frames stepped.
  int Run(float seconds, const std::function<bool()>& perFrame = {}) {
    // Rounding, not truncating, keeps a product that falls just under a whole number from losing a
    // frame.
    const int frames = static_cast<int>(std::lround(seconds * kFps));
    for (int i = 0; i < frames; ++i) {
      // The callback runs before the step, so when it stops at index i exactly i frames have been
      // stepped.
      if (perFrame && !perFrame()) return i;
      e.Step(kFrame);
    }
    return frames;
  }

  // Moves the point into the wall's own frame and compares it with the world half extents, so yaw
  // and a parent's scale both count. It tests the agent's centre only, and a point exactly on the
  // edge is outside.
  static bool InsideFootprint(const glm::vec3& p, const BoxCollider& wall) {
    const SceneObject& o = wall.sceneObject();
    const glm::vec3 local = glm::inverse(o.Rotation()) * (p - o.Position());
    const glm::vec3 half = wall.WorldHalfExtents();
    return std::abs(local.x) < half.x && std::abs(local.z) < half.z;
  }

  TestEngine t;
};

struct WallCase {
  const char* name;
  float yaw;
  bool parented;  // the wall's size comes from a scaled parent
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }

// NavigationTest derives from the plain Test class, so the parameter support is added through
// WithParamInterface.
class NavigationAroundWall : public NavigationTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(NavigationAroundWall, WalksAroundTheWallToTheDestination) {
  AddFloor();
  BoxCollider* wall = nullptr;
  if (GetParam().parented) {
    auto& parent = e.CreateObject("Ruin");
    // Doubles the local 4 m length to the same 8 m as the other branch. The builder would have to
    // ignore the parent's scale to let the agent cut through the wall's outer parts.
    parent.SetLocalScale({2.f, 1.f, 1.f});
    wall = &AddWall({0.f, 1.f, 0.f}, {4.f, 2.f, 0.4f}, GetParam().yaw, &parent);
  } else {
    wall = &AddWall({0.f, 1.f, 0.f}, {8.f, 2.f, 0.4f}, GetParam().yaw);
  }
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -4.f});
  const glm::vec3 goal{0.f, 0.f, 4.f};
  agent.SetDestination(goal);

  bool enteredWall = false;
  // Checks the position before each frame and ends early once the path is gone, which makes the
  // returned count the walking time.
  const int frames = Run(8.f, [&] {
    enteredWall = enteredWall || InsideFootprint(agent.sceneObject().Position(), *wall);
    // The frame count test lets the first frame run even if the path is not planned until then;
    // otherwise the loop could end before anything moved.
    return agent.HasPath() || e.time().frameCount() == 0;
  });

  EXPECT_FALSE(enteredWall);
  // Arriving breaks the loop early. At 3.5 m/s the detour takes about 3.4 s, so 6 s leaves room
  // while still catching an agent that dawdles or gets stuck.
  EXPECT_LT(frames, 6 * kFps) << "a detour of about 12 m at 3.5 m/s";
  EXPECT_LE(Flat(agent.sceneObject().Position(), goal), 0.05f);
  EXPECT_NEAR(agent.sceneObject().Position().y, 0.f, 0.1f);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.f);
  // One more frame with no path left, so that the velocity no longer reflects the final stretch of
  // walking.
  e.Step(kFrame);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.f));
}

INSTANTIATE_TEST_SUITE_P(NavigationWalls, NavigationAroundWall,
                         ::testing::Values(WallCase{"straight", 0.f, false}, WallCase{"yawed", 35.f, false},
                                           WallCase{"scaledParent", 0.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A single change to a wall that would otherwise block, and that must make the mesh builder skip
// it.
struct IgnoredCase {
  const char* name;
  std::function<void(BoxCollider&)> change;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class NavigationIgnores : public NavigationTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(NavigationIgnores, CollidersThatAreNotLevelGeometryDoNotBlock) {
  AddFloor();
  BoxCollider& wall = AddWall({0.f, 1.f, 0.f}, {8.f, 2.f, 0.4f});
  // Has to come before Rebuild, since the mesh takes the colliders as they are at that moment.
  GetParam().change(wall);
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -4.f});
  agent.SetDestination({0.f, 0.f, 4.f});
  e.Step(kFrame);
  // Straight through: what is left is the straight line minus one frame's walk.
  EXPECT_NEAR(agent.RemainingDistance(), 8.f - agent.speed * kFrame, 0.1f);
}

// Each entry switches off one condition and leaves the others as AddWall set them, so a failure
// points at the check that is missing. Disabling the component and deactivating its object are
// separate cases.
INSTANTIATE_TEST_SUITE_P(
    NavigationColliders, NavigationIgnores,
    ::testing::Values(IgnoredCase{"disabled", [](BoxCollider& c) { c.SetEnabled(false); }},
                      IgnoredCase{"inactiveObject", [](BoxCollider& c) { c.sceneObject().SetActive(false); }},
                      IgnoredCase{"trigger", [](BoxCollider& c) { c.isTrigger = true; }},
                      IgnoredCase{"moving", [](BoxCollider& c) { c.isStatic = false; }},
                      IgnoredCase{"navAreaNone", [](BoxCollider& c) { c.navArea = "none"; }}),
    [](const auto& info) { return std::string(info.param.name); });

class NavigationStopping : public NavigationTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavigationStopping, StopsAtTheStoppingDistance) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -6.f});
  agent.stoppingDistance = GetParam();
  agent.speed = 8.f;  // over 13 cm a frame: stopping only at frame ends would land visibly short
  const glm::vec3 goal{1.f, 0.f, 5.f};
  agent.SetDestination(goal);
  // The goal is about 11 m away, some 1.4 s at this speed, so the agent has long been standing
  // when it is measured.
  Run(4.f);
  const float d = Flat(agent.sceneObject().Position(), goal);
  // The 0.05 m arrival tolerance applies when the stopping distance is smaller than that. For 1.5
  // the accepted range is 1.48 to 1.51, much narrower than one 0.13 m frame of walking.
  EXPECT_LE(d, std::max(GetParam(), 0.05f) + 0.01f);
  EXPECT_GE(d, GetParam() - 0.02f);
  EXPECT_FALSE(agent.HasPath());
  // Asking again for the same spot once there does not start it walking.
  const glm::vec3 rest = agent.sceneObject().Position();
  // Repeats the request every frame, as a chasing character would, and the exact comparison below
  // catches even a tiny creep.
  Run(1.f, [&] {
    agent.SetDestination(goal);
    return true;
  });
  EXPECT_EQ(agent.sceneObject().Position(), rest);
}

// Zero is included because it falls back on the arrival tolerance. The number goes through
// FloatName since a dot is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(NavigationDistances, NavigationStopping, ::testing::Values(0.f, 0.5f, 1.5f, 4.f),
                         [](const auto& info) { return "stop" + FloatName(info.param); });

TEST_F(NavigationTest, StartingWithinStoppingDistanceDoesNotMove) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, 0.f});
  agent.stoppingDistance = 2.f;
  // The goal is about 1.41 m away, inside the 2 m stopping distance, so the request is already
  // fulfilled.
  agent.SetDestination({1.f, 0.f, 1.f});
  Run(1.f);
  // Only horizontal movement is ruled out; the height may still settle on the mesh.
  EXPECT_LT(Flat(agent.sceneObject().Position(), {0.f, 0.f, 0.f}), 1e-3f);
  EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavigationTest, StandsStillAtTimeScaleZero) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.3f, -5.f});  // a little above the floor: not even snapped down
  agent.SetDestination({0.f, 0.f, 5.f});
  e.time().SetTimeScale(0.f);
  Run(2.f);
  // Compared exactly: with no game time passing, neither the walk nor the height correction may
  // touch the position.
  EXPECT_EQ(agent.sceneObject().Position(), glm::vec3(0.f, 0.3f, -5.f));
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.f));

  e.time().SetTimeScale(1.f);
  Run(1.f);
  EXPECT_NEAR(agent.sceneObject().Position().z, -5.f + agent.speed, 0.1f);
  // Pauses a second time in mid-walk, where a velocity left over from the last moving frame would
  // show.
  e.time().SetTimeScale(0.f);
  const glm::vec3 paused = agent.sceneObject().Position();
  Run(1.f);
  EXPECT_EQ(agent.sceneObject().Position(), paused);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.f));
}

TEST_F(NavigationTest, HalfTimeScaleHalvesTheWalk) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({-8.f, 0.f, 0.f});
  agent.SetDestination({8.f, 0.f, 0.f});
  e.time().SetTimeScale(0.5f);
  // Two seconds' worth of frames at half scale is one second of game time, so the agent covers one
  // second's walk.
  Run(2.f);
  EXPECT_NEAR(agent.sceneObject().Position().x, -8.f + agent.speed, 0.1f);
  EXPECT_NEAR(glm::length(agent.Velocity()), agent.speed, 0.01f) << "per second of game time";
}

TEST_F(NavigationTest, SceneWithoutFloorsHasNoMeshAndAgentsStay) {
  AddWall({0.f, 1.f, 0.f}, {8.f, 2.f, 0.4f});
  // Called directly because the Rebuild helper asserts that a mesh exists.
  e.navigation().RebuildFromScene();
  EXPECT_FALSE(e.navigation().Mesh().IsBuilt());
  NavAgent& agent = AddAgent({0.f, 0.f, -4.f});
  agent.SetDestination({0.f, 0.f, 4.f});
  Run(1.f);
  EXPECT_EQ(agent.sceneObject().Position(), glm::vec3(0.f, 0.f, -4.f));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.f);
  // A scene without floors is a normal case and must not be logged as an error, unlike the
  // rejected settings in the last test.
  EXPECT_TRUE(t.log->Entries().empty());
}

TEST_F(NavigationTest, RebuildWithoutActiveFloorDropsTheOldMesh) {
  SceneObject& floor = AddFloor();
  Rebuild();
  floor.SetActive(false);
  // NavMesh::Build keeps the old mesh when it fails, so the navigation has to drop it itself;
  // otherwise agents would walk on a floor that is no longer active.
  e.navigation().RebuildFromScene();
  EXPECT_FALSE(e.navigation().Mesh().IsBuilt());
  EXPECT_TRUE(t.log->Entries().empty());
}

TEST_F(NavigationTest, UnreachableDestinationWalksToTheNearestReachablePointAndStops) {
  AddFloor();
  AddWall({0.f, 1.f, 0.f}, {21.f, 2.f, 0.4f});  // cuts the floor in two
  Rebuild();
  NavAgent& agent = AddAgent({3.f, 0.f, -5.f});
  const glm::vec3 goal{3.f, 0.f, 5.f};
  // Asks for the same unreachable goal every frame, which must neither restart the walk nor make
  // the agent jitter at the wall.
  Run(4.f, [&] {
    agent.SetDestination(goal);
    return true;
  });
  const glm::vec3 end = agent.sceneObject().Position();
  EXPECT_NEAR(end.x, 3.f, 0.2f);
  // The wall's near face is at z = -0.2 and the radius adds 0.3, so the agent should end near z =
  // -0.5.
  EXPECT_GT(end.z, -0.8f) << "got as close as the wall and the agent's radius allow";
  EXPECT_LT(end.z, -0.2f);
  EXPECT_FALSE(agent.HasPath());
  // Keeps asking after the agent has stopped; the exact comparisons below show that it stays put.
  Run(1.f, [&] {
    agent.SetDestination(goal);
    return true;
  });
  EXPECT_EQ(agent.sceneObject().Position(), end);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.f));
}

TEST_F(NavigationTest, SpeedChangeTakesEffectAtOnce) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({-9.f, 0.f, 0.f});
  agent.speed = 2.f;
  agent.SetDestination({9.f, 0.f, 0.f});
  // One second at 2 m/s leads from -9 to -7, and the next at 5 m/s to -2, with no new
  // SetDestination in between.
  Run(1.f);
  EXPECT_NEAR(agent.sceneObject().Position().x, -7.f, 0.05f);
  agent.speed = 5.f;
  Run(1.f);
  EXPECT_NEAR(agent.sceneObject().Position().x, -2.f, 0.05f);
  EXPECT_NEAR(agent.Velocity().x, 5.f, 0.01f);
  // Zero speed holds the agent in place at zero velocity although its goal has not been reached.
  agent.speed = 0.f;
  Run(0.5f);
  EXPECT_NEAR(agent.sceneObject().Position().x, -2.f, 0.05f);
  EXPECT_EQ(agent.Velocity(), glm::vec3(0.f));
}

TEST_F(NavigationTest, FollowsATargetMovedEveryFrame) {
  AddFloor();
  AddWall({0.f, 1.f, 0.f}, {6.f, 2.f, 0.4f});
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -6.f});
  agent.stoppingDistance = 1.f;
  // Starts across the wall from the agent. At 2 m/s it needs all 7 s to get to x = 7, so it is
  // still moving up to the end of the run.
  glm::vec3 target{-7.f, 0.f, 4.f};
  Run(7.f, [&] {
    target.x = std::min(target.x + 2.f * kFrame, 7.f);  // walking pace, slower than the agent
    agent.SetDestination(target);
    return true;
  });
  // The narrow band around the 1 m stopping distance shows that the agent keeps pace: it neither
  // falls behind nor closes right up.
  EXPECT_LE(Flat(agent.sceneObject().Position(), target), 1.05f);
  EXPECT_GE(Flat(agent.sceneObject().Position(), target), 0.9f);
}

TEST_F(NavigationTest, DestinationNudgedWhileWalkingIsStillReached) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -5.f});
  agent.SetDestination({0.f, 0.f, 5.f});
  Run(0.5f);
  // The shift is too small for a new plan, yet the final point still has to follow it.
  agent.SetDestination({0.05f, 0.f, 5.f});  // below the re-plan threshold
  Run(4.f);
  EXPECT_LE(Flat(agent.sceneObject().Position(), {0.05f, 0.f, 5.f}), 0.05f);
}

TEST_F(NavigationTest, AgentAboveOrBesideTheMeshStillWalks) {
  AddFloor();
  Rebuild();
  NavAgent& above = AddAgent({0.f, 0.6f, -5.f});
  // Stands 3 m outside the floor's edge at x = 10, so it must first be brought onto the mesh
  // before a path to the goal can be found.
  NavAgent& beside = AddAgent({13.f, 0.f, 0.f});  // beyond the path query's own search
  above.SetDestination({0.f, 0.f, 0.f});
  beside.SetDestination({5.f, 0.f, 0.f});
  Run(4.f);
  EXPECT_LE(Flat(above.sceneObject().Position(), {0.f, 0.f, 0.f}), 0.05f);
  EXPECT_NEAR(above.sceneObject().Position().y, 0.f, 0.1f) << "feet on the floor";
  EXPECT_LE(Flat(beside.sceneObject().Position(), {5.f, 0.f, 0.f}), 0.05f);
  EXPECT_TRUE(t.log->Entries().empty());
}

TEST_F(NavigationTest, FollowsTheFloorHeight) {
  // A raised floor tells an agent that follows the mesh from one that simply keeps y = 0.
  AddFloor({0.f, 1.5f, 0.f});
  Rebuild();
  NavAgent& agent = AddAgent({-4.f, 1.5f, 0.f});
  agent.SetDestination({4.f, 1.5f, 0.f});
  Run(1.f);
  EXPECT_NEAR(agent.sceneObject().Position().y, 1.5f, 0.1f);
}

TEST_F(NavigationTest, TurnsTowardsTravelAtAngularSpeed) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, 0.f});  // faces +Z
  agent.angularSpeed = 90.f;
  agent.SetDestination({8.f, 0.f, 0.f});      // travel along +X: yaw 90
  // Half a second at 90 degrees per second gives half of the quarter turn.
  Run(0.5f);
  EXPECT_NEAR(YawOf(agent.sceneObject()), 45.f, 1.f);
  // At full rate 1.5 s would add up to 135 degrees, so this checks that the turn ends at the
  // travel direction without overshooting.
  Run(1.f);
  EXPECT_NEAR(YawOf(agent.sceneObject()), 90.f, 0.5f);
  EXPECT_NEAR(agent.sceneObject().Up().y, 1.f, 1e-4f) << "no pitch or roll";
}

TEST_F(NavigationTest, KeepsRotationWhenUpdateRotationIsOff) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, 0.f});
  agent.updateRotation = false;
  agent.sceneObject().SetRotation(Yaw(-30.f));
  agent.SetDestination({5.f, 0.f, 0.f});
  Run(1.f);
  // Shows that the agent did walk; otherwise the unchanged heading would prove nothing.
  EXPECT_GT(agent.sceneObject().Position().x, 2.f);
  EXPECT_NEAR(YawOf(agent.sceneObject()), -30.f, 1e-3f);
}

TEST_F(NavigationTest, RemainingDistanceIsThePathLength) {
  AddFloor();
  AddWall({0.f, 1.f, 0.f}, {8.f, 2.f, 0.4f});
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -4.f});
  EXPECT_EQ(agent.RemainingDistance(), 0.f);
  agent.SetDestination({0.f, 0.f, 4.f});
  // The path is measured after one frame, which is why one frame's walk is subtracted below.
  e.Step(kFrame);
  // Around the end of the wall (half length 4 plus the agent radius) and back.
  const float around = 2.f * std::hypot(4.3f, 4.f);
  // The full detour is about 11.75 m. The 0.4 m margin allows for where the mesh border actually
  // falls, and still rules out the direct 8 m.
  EXPECT_NEAR(agent.RemainingDistance(), around - agent.speed * kFrame, 0.4f);
}

TEST_F(NavigationTest, WarpSnapsToTheMeshAndClearsThePath) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -5.f});
  agent.SetDestination({0.f, 0.f, 5.f});
  Run(0.5f);
  // Without a path at this point, the check that Warp clears it would be empty.
  ASSERT_TRUE(agent.HasPath());
  agent.Warp({3.f, 0.8f, 2.f});
  // The target is above open floor, so only the height may change; sideways it must land within a
  // millimetre.
  EXPECT_LT(Flat(agent.sceneObject().Position(), {3.f, 0.f, 2.f}), 1e-3f);
  EXPECT_NEAR(agent.sceneObject().Position().y, 0.f, 0.1f);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_EQ(agent.RemainingDistance(), 0.f);
  const glm::vec3 warped = agent.sceneObject().Position();
  // If the old destination survived the warp, the agent would set off again here.
  Run(0.5f);
  EXPECT_EQ(agent.sceneObject().Position(), warped);
  // A new request walks again, from the warped spot.
  agent.SetDestination({0.f, 0.f, 5.f});
  Run(3.f);
  EXPECT_LE(Flat(agent.sceneObject().Position(), {0.f, 0.f, 5.f}), 0.05f);
}

TEST_F(NavigationTest, DisabledAgentDoesNotWalk) {
  AddFloor();
  Rebuild();
  NavAgent& agent = AddAgent({0.f, 0.f, -5.f});
  agent.SetDestination({0.f, 0.f, 5.f});
  // Disabled after the request was made: the destination has to be kept, because walking resumes
  // below without a second SetDestination.
  agent.SetEnabled(false);
  Run(1.f);
  EXPECT_EQ(agent.sceneObject().Position(), glm::vec3(0.f, 0.f, -5.f));
  agent.SetEnabled(true);
  Run(1.f);
  // One second at 3.5 m/s brings it from -5 to about -1.5.
  EXPECT_GT(agent.sceneObject().Position().z, -2.f);
}

TEST_F(NavigationTest, SceneLoadBuildsTheMesh) {
  NavAgent* agent = nullptr;
  // The builder stores the agent's address when it runs, so agent stays null until the scene has
  // been loaded.
  e.scenes().RegisterBuilder("Crypt", [&](Engine&) {
    AddFloor();
    agent = &AddAgent({0.f, 0.f, -3.f});
  });
  e.scenes().LoadScene("Crypt");
  // The load is given a frame to finish; no test code calls RebuildFromScene, so the mesh must
  // come from loading the scene.
  e.Step(kFrame);
  ASSERT_TRUE(e.navigation().Mesh().IsBuilt());
  agent->SetDestination({0.f, 0.f, 3.f});
  Run(3.f);
  EXPECT_LE(Flat(agent->sceneObject().Position(), {0.f, 0.f, 3.f}), 0.05f);
}

TEST_F(NavigationTest, FailedBuildLogsTheSceneAndDropsTheOldMesh) {
  // Two scenes with the same floor, so the second load can fail only because of the setting
  // changed between them.
  e.scenes().RegisterBuilder("Crypt", [&](Engine&) { AddFloor(); });
  e.scenes().RegisterBuilder("Chapel", [&](Engine&) { AddFloor(); });
  e.scenes().LoadScene("Crypt");
  e.Step(kFrame);
  ASSERT_TRUE(e.navigation().Mesh().IsBuilt());

  // A cell size of zero is rejected by the mesh builder. The setting is read at the next build, so
  // the mesh in use is unaffected until then.
  e.navigation().settings.cellSize = 0.f;
  e.scenes().LoadScene("Chapel");
  e.Step(kFrame);
  EXPECT_FALSE(e.navigation().Mesh().IsBuilt());
  const auto entries = t.log->Entries();
  // Exactly one entry also means that the first, successful load logged nothing; the ASSERT guards
  // the indexing below.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, LogLevel::Error);
  // The message must name both the scene that failed and the offending setting, so that the cause
  // can be found from the log alone.
  EXPECT_NE(entries[0].message.find("'Chapel'"), std::string::npos) << entries[0].message;
  EXPECT_NE(entries[0].message.find("cellSize"), std::string::npos) << entries[0].message;
}

}  // namespace
}  // namespace engine
