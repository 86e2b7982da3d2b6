// Physics as a scene sees it: overlap tests between boxes and spheres, trigger volumes that
// report each overlap on the frame it begins, ray casts, and the mover sliding along walls.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "support/TestEngine.h"

using engine::BoxCollider;
using engine::Collider;
using engine::SceneObject;
using engine::SphereCollider;
using testing_support::kFrame;
using testing_support::TestEngine;

namespace {

// glm builds this quaternion so that the turn about X is applied first, then Y, then Z. {0, 45,
// 45} is therefore a yaw of 45° followed by a roll of 45° about the world's Z.
glm::quat Euler(float xDeg, float yDeg, float zDeg) {
  return glm::quat(glm::radians(glm::vec3(xDeg, yDeg, zDeg)));
}

// --------------------------------------------------------------------------------------
// Overlap table

struct ShapeSpec {
  // Chooses which collider Build() makes, and with it which field counts: size is read for a box,
  // radius for a sphere, and the other one is ignored.
  bool sphere = false;
  glm::vec3 position{0.f};
  glm::vec3 eulerDeg{0.f};
  glm::vec3 scale{1.f};
  glm::vec3 size{1.f};  // box
  float radius = 0.5f;  // sphere
};

// The braces fill ShapeSpec by position. Position, angles, scale and size are all vec3, so
// reordering the fields would still compile and quietly mix up the cases.
ShapeSpec Box(glm::vec3 p, glm::vec3 euler = glm::vec3(0.f), glm::vec3 size = glm::vec3(1.f)) {
  return {false, p, euler, glm::vec3(1.f), size, 0.5f};
}
ShapeSpec Ball(glm::vec3 p, float radius = 0.5f, glm::vec3 scale = glm::vec3(1.f)) {
  return {true, p, glm::vec3(0.f), scale, glm::vec3(1.f), radius};
}

// One row of the table. The name also becomes part of the test's name, so it must be unique and
// hold nothing but letters, digits and underscores. Shapes that just touch are listed as
// overlapping.
struct OverlapCase {
  const char* name;
  ShapeSpec a;
  ShapeSpec b;
  bool overlap;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// Makes a parentless object, places it, then adds the collider the case asks for. The engine keeps
// the object, so the returned pointer is good only while that engine lives.
Collider* Build(engine::Engine& e, const ShapeSpec& s) {
  SceneObject& o = e.CreateObject("shape");
  o.SetPosition(s.position);
  o.SetRotation(Euler(s.eulerDeg.x, s.eulerDeg.y, s.eulerDeg.z));
  o.SetLocalScale(s.scale);
  if (s.sphere) {
    auto* c = o.AddComponent<SphereCollider>();
    c->radius = s.radius;
    return c;
  }
  auto* c = o.AddComponent<BoxCollider>();
  c->size = s.size;
  return c;
}

// A unit box turned 45° reaches this far along X instead of 0.5. Its corner thus meets the face of
// an unturned unit box at a centre distance of 0.5 + 0.7071 = 1.2071, and the cases step 0.05 or
// 0.02 to either side of such a limit.
constexpr float kDiag = 0.70710678f;  // half diagonal of a unit square

// Most rows come in pairs just inside and just outside contact, so that a cruder test fails one of
// them. In Rotated45ApartAlongFaceNormal the centres are 1.1 apart along the shared normal, a gap
// of 0.1, though they differ by just 0.78 on each world axis. For SphereNearCornerInsideBoundsOnly
// the nearest box point is (0.5, 0.5, 0), about 0.566 from the centre and so beyond the radius of
// 0.5. The factors 0.866 and -0.5 are the X axis of a box yawed by 30°.
const OverlapCase kOverlapCases[] = {
    {"BoxesApart", Box({1.1f, 0, 0}), Box({0, 0, 0}), false},
    {"BoxesOverlapping", Box({0.9f, 0.3f, -0.2f}), Box({0, 0, 0}), true},
    {"BoxesTouchingFaces", Box({1.f, 0, 0}), Box({0, 0, 0}), true},
    {"BoxCornerRotated45IntoFace", Box({0.5f + kDiag - 0.05f, 0, 0}, {0, 45, 0}), Box({0, 0, 0}), true},
    {"BoxCornerRotated45ShortOfFace", Box({0.5f + kDiag + 0.05f, 0, 0}, {0, 45, 0}), Box({0, 0, 0}), false},
    // Both turned 45° and apart along their shared face normal: their world bounds overlap.
    {"Rotated45ApartAlongFaceNormal", Box({1.1f * kDiag, 0, 1.1f * kDiag}, {0, 45, 0}),
     Box({0, 0, 0}, {0, 45, 0}), false},
    {"Rotated45TouchingAlongFaceNormal", Box({0.9f * kDiag, 0, 0.9f * kDiag}, {0, 45, 0}),
     Box({0, 0, 0}, {0, 45, 0}), true},
    {"BoxRolledOnTopCornerDips", Box({0, 0.5f + kDiag - 0.02f, 0}, {0, 0, 45}), Box({0, 0, 0}), true},
    {"BoxRolledOnTopCornerClear", Box({0, 0.5f + kDiag + 0.02f, 0}, {0, 0, 45}), Box({0, 0, 0}), false},
    {"ParallelEdgesSlightOverlap", Box({0.99f * 0.866f, 0, -0.99f * 0.5f}, {0, 30, 0}), Box({0, 0, 0}, {0, 30, 0}),
     true},
    {"ParallelEdgesSlightGap", Box({1.01f * 0.866f, 0, -1.01f * 0.5f}, {0, 30, 0}), Box({0, 0, 0}, {0, 30, 0}),
     false},
    // Only an edge-against-edge axis tells these two apart.
    {"EdgesCrossingApart", Box({0, 1.06f, 1.06f}, {0, 45, 45}), Box({0, 0, 0}), false},
    {"EdgesCrossingOverlap", Box({0, 0.95f, 0.95f}, {0, 45, 45}), Box({0, 0, 0}), true},
    {"LongThinWallAndBox", Box({0, 0, 4.6f}, {0, 0, 0}, {0.1f, 3, 10}), Box({0.5f, 0, 9.5f}), true},
    {"SphereTouchingBoxFace", Ball({1.f, 0, 0}), Box({0, 0, 0}), true},
    {"SphereApartFromBox", Ball({1.05f, 0, 0}), Box({0, 0, 0}), false},
    {"SphereNearCornerInsideBoundsOnly", Ball({0.9f, 0.9f, 0}), Box({0, 0, 0}), false},
    {"SphereIntoRotatedBoxCorner", Ball({kDiag + 0.45f, 0, 0}), Box({0, 0, 0}, {0, 45, 0}), true},
    {"SphereInsideBox", Ball({0.1f, 0, 0}, 0.1f), Box({0, 0, 0}, {0, 0, 0}, {3, 3, 3}), true},
    {"SpheresTouching", Ball({1.f, 0, 0}), Ball({0, 0, 0}), true},
    {"SpheresApart", Ball({1.02f, 0, 0}), Ball({0, 0, 0}), false},
    {"SphereRadiusScaledByLargestAxis", Ball({0, 1.9f, 0}, 0.5f, {1, 3, 1}), Ball({0, 0, 0}), true},
    {"SphereRadiusScaleNegativeAxis", Ball({0, 1.9f, 0}, 0.5f, {1, -3, 1}), Ball({0, 0, 0}), true},
};

class PhysicsOverlap : public ::testing::TestWithParam<OverlapCase> {};

// Each row gets its own engine, and no frame is stepped: the overlap is asked of the two colliders
// directly. Asking in both orders pins that the answer does not depend on which shape comes first,
// which matters for the mixed box and sphere rows.
TEST_P(PhysicsOverlap, MatchesGeometryBothWays) {
  TestEngine t;
  const OverlapCase& c = GetParam();
  Collider* a = Build(t.engine, c.a);
  Collider* b = Build(t.engine, c.b);
  EXPECT_EQ(engine::Physics::Overlaps(*a, *b), c.overlap);
  EXPECT_EQ(engine::Physics::Overlaps(*b, *a), c.overlap);
}

// The lambda supplies the readable part of each test name. GoogleTest refuses duplicate names or
// names with other characters, so a new row needs a fresh plain identifier.
INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsOverlap, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The scale comes from the parent and the offset from the collider's centre, so the bounds must
// combine both. On Y the centre is 1 and the half height 1, which gives 0 to 2.
TEST(PhysicsShapes, BoxBoundsFollowRotationAndScale) {
  TestEngine t;
  SceneObject& parent = t.engine.CreateObject("parent");
  parent.SetLocalScale({2, 1, 1});
  SceneObject& o = t.engine.CreateObject("box", &parent);
  o.SetLocalPosition({1, 0, 0});
  auto* box = o.AddComponent<BoxCollider>();
  box->size = {1, 2, 1};
  box->center = {0, 1, 0};
  const auto [lo, hi] = box->Bounds();
  EXPECT_NEAR(lo.x, 1.f, 1e-5f);  // centre at x = 2, half width 1 * 2 / 2
  EXPECT_NEAR(hi.x, 3.f, 1e-5f);
  EXPECT_NEAR(lo.y, 0.f, 1e-5f);
  EXPECT_NEAR(hi.y, 2.f, 1e-5f);

  // Pins that the inherited scale acts along the box's own axes and turns with it. Putting the
  // corners through the parent's full matrix would instead leave 2 m along world X and 1 m along
  // Z, because the parent stretches its X after the child has turned.
  o.SetLocalRotation(Euler(0, 90, 0));  // the box's scaled X now lies along world Z
  const auto [lo2, hi2] = box->Bounds();
  EXPECT_NEAR(hi2.z - lo2.z, 2.f, 1e-4f);
  EXPECT_NEAR(hi2.x - lo2.x, 1.f, 1e-4f);
}

// While navArea is left at its default the flags decide: static and solid gives Obstacle, a
// trigger or a non-static collider gives None. Once a value is named it wins over the flags in
// both directions, so a non-static box can be walkable and a static one can be none.
TEST(PhysicsShapes, NavAreaResolvesAuto) {
  TestEngine t;
  auto* c = t.engine.CreateObject("c").AddComponent<BoxCollider>();
  c->isStatic = true;
  EXPECT_EQ(c->Area(), engine::NavArea::Obstacle);
  c->isTrigger = true;
  EXPECT_EQ(c->Area(), engine::NavArea::None);
  c->isTrigger = false;
  c->isStatic = false;
  EXPECT_EQ(c->Area(), engine::NavArea::None);
  c->navArea = "walkable";
  EXPECT_EQ(c->Area(), engine::NavArea::Walkable);
  c->navArea = "obstacle";
  EXPECT_EQ(c->Area(), engine::NavArea::Obstacle);
  c->isStatic = true;
  c->navArea = "none";
  EXPECT_EQ(c->Area(), engine::NavArea::None);
}

// --------------------------------------------------------------------------------------
// Triggers

std::vector<std::string>* gEvents = nullptr;

/// Writes "receiver<other" for every OnTriggerEnter it receives.
struct TriggerLog : engine::Component {
  // Entries are appended in the order of delivery, so comparing the whole list also checks who is
  // told first. With no list set the call is dropped.
  void OnTriggerEnter(Collider& other) override {
    if (gEvents) gEvents->push_back(sceneObject().Name() + "<" + other.sceneObject().Name());
  }
};

/// Does something rough to the other object from inside the callback.
struct Rough : engine::Component {
  // Picks what the callback does. Tests set it right after adding the component, before the first
  // frame runs.
  enum class Act { DestroyOther, DeactivateOther, DisableOtherCollider, AddCollider } act = Act::DestroyOther;
  // Runs while the physics is still handing out the events of this frame, so each act changes the
  // scene underneath that delivery.
  void OnTriggerEnter(Collider& other) override {
    switch (act) {
      case Act::DestroyOther: engine().Destroy(&other.sceneObject()); break;
      case Act::DeactivateOther: other.sceneObject().SetActive(false); break;
      case Act::DisableOtherCollider: other.SetEnabled(false); break;
      // Every event received adds one more trigger sphere to this object, so a test that wants a
      // single one has to switch the component off afterwards.
      case Act::AddCollider: sceneObject().AddComponent<SphereCollider>()->isTrigger = true; break;
    }
  }
};

using V = std::vector<std::string>;

class PhysicsTrigger : public ::testing::Test {
 protected:
  // The listeners are plain components with no link to the fixture, so they reach its list through
  // this global. TearDown clears it before the list goes away.
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }

  // The box is 2 m wide and so reaches 1 m from its centre on each axis; a Body of radius 0.5
  // straight along one axis meets it up to 1.5 m away. Static by default, in which case it meets
  // nothing that is static too.
  SceneObject& Zone(const std::string& name, glm::vec3 at, bool isStatic = true) {
    SceneObject& o = t.engine.CreateObject(name);
    o.SetPosition(at);
    auto* box = o.AddComponent<BoxCollider>();
    box->size = glm::vec3(2.f);
    box->isTrigger = true;
    box->isStatic = isStatic;
    o.AddComponent<TriggerLog>();
    return o;
  }
  // A solid ball left non-static, so that static zones can meet it.
  SceneObject& Body(const std::string& name, glm::vec3 at) {
    SceneObject& o = t.engine.CreateObject(name);
    o.SetPosition(at);
    o.AddComponent<SphereCollider>()->radius = 0.5f;
    o.AddComponent<TriggerLog>();
    return o;
  }
  // Runs one frame and takes the events out, leaving the list empty. Each result therefore holds
  // what was heard since the previous call, and a call whose result is ignored discards its
  // events.
  V Step() {
    t.engine.Step(kFrame);
    return std::exchange(events, {});
  }

  // Declared before the engine, so it is destroyed after it and outlives every component that
  // might still write to it.
  V events;
  TestEngine t;
};

TEST_F(PhysicsTrigger, FiresOnceWhenOverlapBeginsAndAgainAfterReEntering) {
  Zone("zone", {0, 0, 0});
  SceneObject& player = Body("player", {5, 0, 0});
  EXPECT_EQ(Step(), V{});
  player.SetPosition({1.2f, 0, 0});  // sphere reaches into the 2 m box
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
  EXPECT_EQ(Step(), V{});
  player.SetPosition({0.f, 0, 0});
  EXPECT_EQ(Step(), V{});  // still the same overlap
  // Leaving sends no event, but a frame has to run with the two apart: that is what lets the same
  // pair count as new on the next entry.
  player.SetPosition({3.f, 0, 0});
  EXPECT_EQ(Step(), V{});
  player.SetPosition({0.f, 0, 0});
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
}

// Frames at time scale 0 must neither report the overlap nor note it as already seen. If they
// noted it, the first running frame would find nothing new and the event would be lost.
TEST_F(PhysicsTrigger, WaitsWhilePausedAndFiresOnTheFirstFrameAfter) {
  Zone("zone", {0, 0, 0});
  SceneObject& player = Body("player", {5, 0, 0});
  Step();
  t.engine.time().SetTimeScale(0.f);
  player.SetPosition({0, 0, 0});
  EXPECT_EQ(Step(), V{});
  EXPECT_EQ(Step(), V{});
  t.engine.time().SetTimeScale(1.f);
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
  EXPECT_EQ(Step(), V{});
}

// Both bodies sit at the zone's centre from the start. Their overlaps must not be remembered while
// they take no part, or joining later would be silent.
TEST_F(PhysicsTrigger, InactiveObjectsAndDisabledCollidersTakeNoPart) {
  Zone("zone", {0, 0, 0});
  SceneObject& hidden = Body("hidden", {0, 0, 0});
  hidden.SetActive(false);
  SceneObject& ghost = Body("ghost", {0, 0, 0});
  ghost.GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(Step(), V{});
  EXPECT_EQ(Step(), V{});

  // Taking part again while already inside counts as the overlap beginning.
  hidden.SetActive(true);
  EXPECT_EQ(Step(), (V{"zone<hidden", "hidden<zone"}));
  ghost.GetComponent<SphereCollider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (V{"zone<ghost", "ghost<zone"}));

  // A disabled component is not told; the other components of its object are.
  ghost.GetComponent<SphereCollider>()->SetEnabled(false);
  Step();
  ghost.GetComponent<TriggerLog>()->SetEnabled(false);
  ghost.GetComponent<SphereCollider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (V{"zone<ghost"}));
}

// The three groups stand 10 m apart so that they cannot meet, and each isolates one rule. The wall
// lies at the origin inside the static zone. "self" is not static, so nothing but sharing an
// object keeps its two colliders quiet. The balls are 0.5 apart with radii adding up to 1, but
// neither is a trigger.
TEST_F(PhysicsTrigger, StaticPairsTriggersOnTheSameObjectAndSolidPairsNeverFire) {
  Zone("zone", {0, 0, 0});
  SceneObject& wall = t.engine.CreateObject("wall");
  wall.AddComponent<BoxCollider>()->isStatic = true;
  wall.AddComponent<TriggerLog>();
  SceneObject& self = Zone("self", {10, 0, 0}, false);
  self.AddComponent<SphereCollider>();  // a solid collider inside its own object's trigger
  SceneObject& a = Body("a", {20, 0, 0});
  Body("b", {20.5f, 0, 0});  // two solid bodies touching: no trigger among them
  (void)a;
  EXPECT_EQ(Step(), V{});
}

// Each of the two is a trigger for the other, so handling the pair from both sides would give four
// entries. It belongs to the one enabled first, which is also the first to hear.
TEST_F(PhysicsTrigger, TwoTriggersFireOnceForThePair) {
  Zone("first", {0, 0, 0}, false);
  Zone("second", {1, 0, 0}, false);
  EXPECT_EQ(Step(), (V{"first<second", "second<first"}));
  EXPECT_EQ(Step(), V{});
}

// A pair is left out when both sides are static, not when one is. At x = 4 the probe reaches 5,
// past the wall's near face at 4.5.
TEST_F(PhysicsTrigger, MovingTriggerMeetsStaticSolid) {
  SceneObject& wall = t.engine.CreateObject("wall");
  wall.SetPosition({5, 0, 0});
  wall.AddComponent<BoxCollider>()->isStatic = true;
  wall.AddComponent<TriggerLog>();
  SceneObject& probe = Zone("probe", {0, 0, 0}, false);
  EXPECT_EQ(Step(), V{});
  probe.SetPosition({4, 0, 0});
  EXPECT_EQ(Step(), (V{"probe<wall", "wall<probe"}));
}

// Triggers are handled in the order they were enabled, and for each of them the others in that
// same order. The two zones overlap as well but add no entries, both being static.
TEST_F(PhysicsTrigger, EventsFollowRegistrationOrder) {
  Zone("z1", {0, 0, 0});
  Zone("z2", {0.5f, 0, 0});
  Body("p", {0, 0, 0});
  Body("q", {0.2f, 0, 0});
  EXPECT_EQ(Step(), (V{"z1<p", "p<z1", "z1<q", "q<z1", "z2<p", "p<z2", "z2<q", "q<z2"}));
}

// Destruction waits for the end of the frame, so the doomed object still takes part in the rest of
// the delivery. The Ref is how the test sees that it is gone; the plain reference must not be used
// after Step().
TEST_F(PhysicsTrigger, CallbackDestroyingTheOtherObjectIsSafe) {
  SceneObject& zone = Zone("zone", {0, 0, 0});
  zone.AddComponent<Rough>()->act = Rough::Act::DestroyOther;
  Zone("later", {0.5f, 0, 0});
  SceneObject& player = Body("player", {0, 0, 0});
  engine::Ref<SceneObject> ref(&player);
  Step();
  EXPECT_FALSE(ref);  // removed at the end of the frame
  for (Collider* c : t.engine.physics().Colliders()) EXPECT_NE(c->sceneObject().Name(), "player");
  EXPECT_EQ(Step(), V{});
  Body("player2", {0, 0, 0});
  // The four are zone with player2 and later with player2, each heard by both sides.
  EXPECT_EQ(Step().size(), 4u);  // zone and later both meet the newcomer (zone destroys it too)
  EXPECT_EQ(Step(), V{});
}

// Unlike destruction, deactivation counts at once: the player's own call for this pair and its
// whole overlap with "later" are dropped, leaving one entry instead of four. When it is active
// again the zone switches it off again in the same way.
TEST_F(PhysicsTrigger, CallbackDeactivatingTheOtherStopsItsRemainingCalls) {
  SceneObject& zone = Zone("zone", {0, 0, 0});
  zone.AddComponent<Rough>()->act = Rough::Act::DeactivateOther;
  Zone("later", {0.5f, 0, 0});
  SceneObject& player = Body("player", {0, 0, 0});
  EXPECT_EQ(Step(), (V{"zone<player"}));  // the player went inactive before hearing anything
  player.SetActive(true);
  EXPECT_EQ(Step(), (V{"zone<player"}));  // its overlaps ended with it; they begin again
}

// Here the object stays active and just its collider goes off, so the player still hears its half
// of the pair under way. The pair itself is forgotten, which makes switching the collider on again
// a new overlap.
TEST_F(PhysicsTrigger, CallbackDisablingTheOtherColliderForgetsThePair) {
  SceneObject& zone = Zone("zone", {0, 0, 0});
  zone.AddComponent<Rough>()->act = Rough::Act::DisableOtherCollider;
  SceneObject& player = Body("player", {0, 0, 0});
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
  EXPECT_EQ(Step(), V{});
  player.GetComponent<SphereCollider>()->SetEnabled(true);
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
}

// Events are logged by object name, so the second frame's entries look like the first's although
// they come from the new sphere and not from the zone's box.
TEST_F(PhysicsTrigger, ColliderAddedInsideACallbackJoinsNextFrame) {
  SceneObject& zone = Zone("zone", {0, 0, 0});
  auto* rough = zone.AddComponent<Rough>();
  rough->act = Rough::Act::AddCollider;
  Body("player", {0, 0, 0});
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
  // Must come before the next frame: the sphere's own event would otherwise add yet another
  // trigger, and the last Step() would not be empty.
  rough->SetEnabled(false);
  // The new trigger sphere sits on the zone: it meets the player, not its own object.
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
  EXPECT_EQ(Step(), V{});
}

// Destroys the collider and keeps the object. After the frame the zone's box is the one collider
// left, and a new sphere in the same place is a new pair even though the object is the same.
TEST_F(PhysicsTrigger, DestroyedColliderIsForgotten) {
  Zone("zone", {0, 0, 0});
  SceneObject& player = Body("player", {0, 0, 0});
  EXPECT_EQ(Step().size(), 2u);
  t.engine.Destroy(player.GetComponent<SphereCollider>());
  Step();
  EXPECT_EQ(t.engine.physics().Colliders().size(), 1u);
  player.AddComponent<SphereCollider>();
  EXPECT_EQ(Step(), (V{"zone<player", "player<zone"}));
}

// --------------------------------------------------------------------------------------
// Ray casts

class PhysicsRaycast : public ::testing::Test {
 protected:
  // A static unit box. With its centre at x = 5 and no turn, a ray coming along +X enters it at
  // 4.5.
  BoxCollider* Wall(const std::string& name, glm::vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = t.engine.CreateObject(name, parent);
    o.SetPosition(at);
    auto* box = o.AddComponent<BoxCollider>();
    box->isStatic = true;
    return box;
  }
  TestEngine t;
};

// The far wall is enabled first, so the nearer must win by distance and not by order. The
// direction has length 2 but the distance is still 4.5, since it is made a unit vector first. A
// reach of 4 falls short of the face, and a direction of zero length must give no hit.
TEST_F(PhysicsRaycast, NearestHitWithPointAndDistance) {
  Wall("far", {10, 0, 0});
  BoxCollider* near = Wall("near", {5, 0, 0});
  auto hit = t.engine.physics().Raycast({0, 0, 0}, {2, 0, 0}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-4f);
  EXPECT_FALSE(t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 4.f));
  EXPECT_FALSE(t.engine.physics().Raycast({0, 0, 0}, {-1, 0, 0}, 100.f));
  EXPECT_FALSE(t.engine.physics().Raycast({0, 0, 0}, {0, 0, 0}, 100.f));
}

// The turned box meets the ray with its edge, at 5 - 0.7071 = 4.2929, where its unturned face
// would be at 4.5. The rotation is set after the collider was added and must still count.
TEST_F(PhysicsRaycast, RotatedBoxAndSphere) {
  BoxCollider* diamond = Wall("diamond", {5, 0, 0});
  diamond->sceneObject().SetRotation(Euler(0, 45, 0));
  auto hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.f - kDiag, 1e-4f);

  SceneObject& ball = t.engine.CreateObject("ball");
  ball.SetPosition({0, 0, 3});
  auto* sphere = ball.AddComponent<SphereCollider>();
  hit = t.engine.physics().Raycast({0, 0, 0}, {0, 0, 1}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, sphere);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
}

// "child" stands at x = 7, in front of "far", so skipping just the given object and not what hangs
// under it would return the child.
TEST_F(PhysicsRaycast, IgnoredObjectAndItsChildrenAreSkipped) {
  BoxCollider* first = Wall("first", {5, 0, 0});
  Wall("child", {7, 0, 0}, &first->sceneObject());
  BoxCollider* far = Wall("far", {10, 0, 0});
  auto hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, false, &first->sceneObject());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, far);
}

// The trigger, the disabled box and the inactive one all stand nearer than the wall, so the first
// ray would return whichever of them was wrongly counted.
TEST_F(PhysicsRaycast, TriggersOnlyWhenAskedAndDisabledNever) {
  BoxCollider* trigger = Wall("trigger", {2, 0, 0});
  trigger->isTrigger = true;
  BoxCollider* off = Wall("off", {3, 0, 0});
  off->SetEnabled(false);
  SceneObject& hiddenObject = Wall("hidden", {3.5f, 0, 0})->sceneObject();
  hiddenObject.SetActive(false);
  BoxCollider* wall = Wall("wall", {5, 0, 0});
  auto hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wall);
  hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, trigger);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
}

// The origin is the centre of "around". The ray must not report that box at distance 0, nor the
// face through which it leaves.
TEST_F(PhysicsRaycast, RayStartingInsideAShapeDoesNotHitIt) {
  Wall("around", {0, 0, 0});
  BoxCollider* beyond = Wall("beyond", {5, 0, 0});
  auto hit = t.engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, beyond);
}

// --------------------------------------------------------------------------------------
// Character mover

class CharacterMoverTest : public ::testing::Test {
 protected:
  // The floor's top lies at y = 0, level with the feet of a player at the origin, so every move
  // here also shows that standing on a static box does not block.
  void SetUp() override {
    Static("floor", {0, -0.5f, 0}, {40, 1, 40});
    player = &t.engine.CreateObject("player");
    mover = player->AddComponent<engine::CharacterMover>();
    mover->radius = 0.3f;
    mover->height = 1.8f;
    // A body's own solid box never blocks it.
    auto* own = player->AddComponent<BoxCollider>();
    own->size = {0.6f, 1.8f, 0.6f};
    own->center = {0, 0.9f, 0};
    // Needs to be static for the check to mean anything: a non-static box does not stop the mover
    // in the first place.
    own->isStatic = true;
  }
  BoxCollider* Static(const std::string& name, glm::vec3 at, glm::vec3 size, float yawDeg = 0.f) {
    SceneObject& o = t.engine.CreateObject(name);
    o.SetPosition(at);
    o.SetRotation(Euler(0, yawDeg, 0));
    auto* box = o.AddComponent<BoxCollider>();
    box->size = size;
    box->isStatic = true;
    return box;
  }
  TestEngine t;
  SceneObject* player = nullptr;
  engine::CharacterMover* mover = nullptr;
};

// The face at 2 less the radius of 0.3 leaves the centre at 1.7. Move() returns the distance
// covered, not the 5 asked for.
TEST_F(CharacterMoverTest, StopsAtRadiusFromAWall) {
  Static("wall", {2.5f, 1, 0}, {1, 3, 10});  // face at x = 2
  const float moved = mover->Move({5, 0, 0});
  EXPECT_NEAR(player->Position().x, 1.7f, 1e-3f);
  EXPECT_NEAR(moved, 1.7f, 1e-3f);
  EXPECT_NEAR(player->Position().z, 0.f, 1e-4f);
}

// Starts already touching the wall. The X part is lost and the whole Z part kept, so the result is
// 1 and not the 1.414 that was asked for.
TEST_F(CharacterMoverTest, SlidesAlongAWallKeepingTheParallelPart) {
  Static("wall", {2.5f, 1, 0}, {1, 3, 10});
  player->SetPosition({1.7f, 0, 0});
  const float moved = mover->Move({1, 0, 1});
  EXPECT_NEAR(player->Position().x, 1.7f, 1e-3f);
  EXPECT_NEAR(player->Position().z, 1.f, 1e-3f);
  EXPECT_NEAR(moved, 1.f, 1e-3f);
}

// The body may slide along the slanted wall, so its end point is not fixed; what must hold is its
// distance from the plane through the wall's middle, half the thickness plus the radius. A yaw of
// 45° takes local X to (0.7071, -0.7071) in x and z.
TEST_F(CharacterMoverTest, StopsAtRadiusFromARotatedWall) {
  Static("wall", {3, 1, 0}, {1, 3, 10}, 45.f);  // half a metre thick along its turned X axis
  mover->Move({5, 0, 0});
  const glm::vec3 p = player->Position();
  const glm::vec2 normal(kDiag, -kDiag);  // the wall's local X on the ground
  const float distanceFromCentrePlane = std::abs(glm::dot(glm::vec2(p.x - 3.f, p.z), normal));
  EXPECT_NEAR(distanceFromCentrePlane, 0.5f + 0.3f, 1e-3f);
}

// The wall spans x = 1.0 to 1.1 and the move would end far beyond it, so checking the end position
// alone would find nothing in the way.
TEST_F(CharacterMoverTest, ThinWallIsNotTunnelledByALargeMove) {
  Static("thin", {1.05f, 1, 0}, {0.1f, 3, 10});
  mover->Move({10, 0, 0});
  EXPECT_NEAR(player->Position().x, 0.7f, 1e-3f);
}

// The result counts ground distance, so a purely vertical move returns 0 although the body rises
// by half a metre.
TEST_F(CharacterMoverTest, VerticalPartIsAppliedAsIs) {
  const float moved = mover->Move({0, 0.5f, 0});
  EXPECT_NEAR(player->Position().y, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(moved, 0.f);
}

// The faces are at x = 2 and z = 2. Being held off one wall must not push the body into the other,
// so both limits have to be true at the end.
TEST_F(CharacterMoverTest, CornerHoldsTheBodyOutOfBothWalls) {
  Static("east", {2.5f, 1, 0}, {1, 3, 10});
  Static("north", {0, 1, 2.5f}, {10, 3, 1});
  mover->Move({4, 0, 4});
  EXPECT_NEAR(player->Position().x, 1.7f, 1e-3f);
  EXPECT_NEAR(player->Position().z, 1.7f, 1e-3f);
}

struct PassCase {
  const char* name;
  glm::vec3 at;
  glm::vec3 size;
  bool isStatic;
  bool isTrigger;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class CharacterMoverPasses : public CharacterMoverTest, public ::testing::WithParamInterface<PassCase> {};

// Static() makes a solid static box, so the flags are overwritten before the first Move(). Each
// thing is centred at x = 1.5, right across the path from 0 to 3.
TEST_P(CharacterMoverPasses, WalksOnUnhindered) {
  const PassCase& c = GetParam();
  BoxCollider* box = Static("thing", c.at, c.size);
  box->isStatic = c.isStatic;
  box->isTrigger = c.isTrigger;
  const float moved = mover->Move({3, 0, 0});
  EXPECT_NEAR(moved, 3.f, 1e-4f);
  EXPECT_NEAR(player->Position().x, 3.f, 1e-4f);
}

// Two rows pass by height: the tile's top is at 0.04, and the beam's underside at 2.2 - 0.25 =
// 1.95 clears the body's 1.8. The other two stand across the full height of the body and differ
// from a blocking wall in one flag each.
const PassCase kPassCases[] = {
    {"RaisedFloorTile", {1.5f, 0.02f, 0}, {1, 0.04f, 1}, true, false},  // 4 cm high: under the feet
    {"BeamAboveTheHead", {1.5f, 2.2f, 0}, {1, 0.5f, 4}, true, false},
    {"TriggerVolume", {1.5f, 1, 0}, {1, 3, 4}, true, true},
    {"MovingBox", {1.5f, 1, 0}, {1, 3, 4}, false, false},
};

INSTANTIATE_TEST_SUITE_P(Obstacles, CharacterMoverPasses, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
