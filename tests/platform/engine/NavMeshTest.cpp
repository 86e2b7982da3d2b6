// Tests for the navigation mesh: paths on open floors, around and blocked by walls, off-mesh
// queries, failed rebuilds keeping the old mesh, rotated obstacles and sliding along walls.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <thread>

#include "platform/engine/NavMesh.h"

namespace engine {
namespace {

// Serves mainly for horizontal checks, where a result may snap to a neighbouring cell; the last
// test in the document's mesh suite also uses it for heights.
constexpr float kCellTolerance = 0.15f;  // a little over one 0.1 m cell

// The caller gives the centre of the top face, so the box centre drops by its own 0.1 half
// thickness. The quaternion is in w, x, y, z order, making this the identity, and the final true
// marks the box as walkable.
NavBox Floor(glm::vec3 center, float halfX, float halfZ) {
  // Top face at center.y.
  return NavBox{center - glm::vec3(0.f, 0.1f, 0.f), {halfX, 0.1f, halfZ}, {1.f, 0.f, 0.f, 0.f}, true};
}

// Unlike Floor, center here is the real middle of the box, so a wall standing on y = 0 needs
// center.y equal to halfExtents.y. The false flag makes it an obstacle: a build given only such
// boxes has nothing to walk on and fails.
NavBox Wall(glm::vec3 center, glm::vec3 halfExtents, float yawDegrees = 0.f) {
  return NavBox{center, halfExtents, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f)), false};
}

// Height is left out because mesh points may sit slightly off the floor's exact height; tests that
// care about y check it separately.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Sums the horizontal legs between neighbouring corners. An empty or one-corner path gives 0.
float PathLength(const std::vector<glm::vec3>& corners) {
  float len = 0.f;
  for (size_t i = 1; i < corners.size(); ++i) len += HorizontalDistance(corners[i - 1], corners[i]);
  return len;
}

// Does the XZ segment a-b pass through the box's footprint? The box may be yawed about Y.
bool SegmentCrossesBox(const glm::vec3& a, const glm::vec3& b, const NavBox& box) {
  // Undoing the box's position and rotation turns the test into one against an axis-aligned
  // rectangle centred on the origin. Dropping y afterwards is only valid because the rotation is a
  // pure yaw.
  const glm::quat inv = glm::inverse(box.rotation);
  const glm::vec3 la = inv * (a - box.center);
  const glm::vec3 lb = inv * (b - box.center);
  // t0 to t1 is the part of the segment, as fractions from a to b, that lies inside the slabs
  // checked so far. It starts as the whole segment and each axis can only shrink it.
  float t0 = 0.f, t1 = 1.f;
  const float start[2] = {la.x, la.z};
  const float delta[2] = {lb.x - la.x, lb.z - la.z};
  const float half[2] = {box.halfExtents.x, box.halfExtents.z};
  for (int axis = 0; axis < 2; ++axis) {
    // A segment parallel to this slab would divide by about zero below. It is either within the
    // slab for its whole length, which leaves t0 and t1 unchanged, or outside it throughout, which
    // settles the answer.
    if (std::abs(delta[axis]) < 1e-6f) {
      if (std::abs(start[axis]) > half[axis]) return false;
      continue;
    }
    float ta = (-half[axis] - start[axis]) / delta[axis];
    float tb = (half[axis] - start[axis]) / delta[axis];
    // Walking in the negative direction meets the far face first, so the two fractions are put in
    // entry, exit order.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    // The entry lies past the exit, so no point is inside both slabs. With z going from -1 to 1
    // and a half depth of 0.2 the range is 0.4 to 0.6, a hit. Equality passes, so merely touching
    // an edge counts as crossing.
    if (t0 > t1) return false;
  }
  return true;
}

// False for paths with fewer than two corners, so a test must first establish that a path was
// found before a false result here means anything.
bool PathCrossesBox(const std::vector<glm::vec3>& corners, const NavBox& box) {
  for (size_t i = 1; i < corners.size(); ++i) {
    if (SegmentCrossesBox(corners[i - 1], corners[i], box)) return true;
  }
  return false;
}

// Uses EXPECT because the ASSERT macros can only return from void functions. After a failed build
// the test therefore carries on with an unbuilt mesh, and the streamed error text tells why.
NavMesh BuildOrFail(const std::vector<NavBox>& boxes, const NavBuildSettings& settings = {}) {
  NavMesh mesh;
  std::string error;
  EXPECT_TRUE(mesh.Build(boxes, settings, &error)) << error;
  return mesh;
}

// Checks the geometry helper by itself, since the path tests below rely on its answers in both
// directions.
TEST(SegmentCrossesBoxHelper, DetectsCrossingsAndMisses) {
  const NavBox wall = Wall({0.f, 1.f, 0.f}, {2.f, 1.f, 0.2f});
  EXPECT_TRUE(SegmentCrossesBox({0.f, 0.f, -1.f}, {0.f, 0.f, 1.f}, wall));
  EXPECT_FALSE(SegmentCrossesBox({3.f, 0.f, -1.f}, {3.f, 0.f, 1.f}, wall));
  // The segment ends short of the wall: the z slab gives an entry of (-0.2 + 1) / 0.5 = 1.6,
  // beyond the segment's end at 1, so the range is empty.
  EXPECT_FALSE(SegmentCrossesBox({0.f, 0.f, -1.f}, {0.f, 0.f, -0.5f}, wall));
  // A yaw of 90 degrees lays the 4 m side along Z, giving a footprint of x ±0.2 and z ±2. The line
  // at z = 1.5 then hits this box but misses the unrotated one, which proves that the rotation is
  // honoured.
  const NavBox yawed = Wall({0.f, 1.f, 0.f}, {2.f, 1.f, 0.2f}, 90.f);
  EXPECT_FALSE(SegmentCrossesBox({-1.f, 0.f, 1.5f}, {1.f, 0.f, 1.5f}, wall));
  EXPECT_TRUE(SegmentCrossesBox({-1.f, 0.f, 1.5f}, {1.f, 0.f, 1.5f}, yawed));
}

TEST(NavMesh, OpenFloorPathIsStraightAndComplete) {
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f)});
  ASSERT_TRUE(mesh.IsBuilt());
  const glm::vec3 from{-6.f, 0.f, -5.f}, to{7.f, 0.f, 4.f};
  std::vector<glm::vec3> corners;
  bool complete = false;
  ASSERT_TRUE(mesh.FindPath(from, to, corners, &complete));
  EXPECT_TRUE(complete);
  ASSERT_GE(corners.size(), 2u);
  EXPECT_LT(HorizontalDistance(corners.front(), from), kCellTolerance);
  EXPECT_LT(HorizontalDistance(corners.back(), to), kCellTolerance);
  EXPECT_NEAR(corners.front().y, 0.f, 0.1f);
  EXPECT_NEAR(corners.back().y, 0.f, 0.1f);
  // Any bend would lengthen the path, so matching the direct distance of about 15.8 m shows it is
  // straight without demanding an exact number of corners.
  EXPECT_NEAR(PathLength(corners), HorizontalDistance(from, to), kCellTolerance);
  EXPECT_TRUE(mesh.IsReachable(from, to));
}

TEST(NavMesh, FloorEdgesAreErodedByAgentRadius) {
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f)});
  // The point is on the floor but within 0.3 m of its edge, where the agent's body would stick
  // out. The answer must be pulled back to the eroded border, between x = 9.55 and 9.71.
  const auto p = mesh.ClosestPoint({9.95f, 0.f, 0.f});
  ASSERT_TRUE(p.has_value());
  EXPECT_LE(p->x, 10.f - 0.3f + 0.01f);
  EXPECT_GE(p->x, 10.f - 0.3f - kCellTolerance);
}

TEST(NavMesh, PathBendsThroughGapInWall) {
  // Wall along X from -10.5 to 6, leaving a 4 m gap at the +X end.
  const NavBox wall = Wall({-2.25f, 1.f, 0.f}, {8.25f, 1.f, 0.2f});
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f), wall});
  const glm::vec3 from{0.f, 0.f, -5.f}, to{0.f, 0.f, 5.f};
  std::vector<glm::vec3> corners;
  bool complete = false;
  ASSERT_TRUE(mesh.FindPath(from, to, corners, &complete));
  EXPECT_TRUE(complete);
  EXPECT_FALSE(PathCrossesBox(corners, wall));
  // The wall ends at x = 6 and the agent radius adds 0.3, so a tight path turns near x = 6.3. A
  // corner between 6 and 7 shows it uses the gap without swinging out wide.
  bool cornerAtGap = false;
  for (const glm::vec3& c : corners) {
    cornerAtGap = cornerAtGap || (c.x > 6.f && c.x < 7.f && std::abs(c.z) < 1.f);
  }
  EXPECT_TRUE(cornerAtGap);
  // The direct distance is 10 m, while the way round the wall's end is about 2 * hypot(6.3, 5) =
  // 16 m.
  EXPECT_GT(PathLength(corners), HorizontalDistance(from, to) + 1.f);
  EXPECT_LT(HorizontalDistance(corners.back(), to), kCellTolerance);
}

TEST(NavMesh, FullWallGivesPartialPathOnStartSide) {
  const NavBox wall = Wall({0.f, 1.f, 0.f}, {10.5f, 1.f, 0.2f});
  // The two floors meet at z = 0 under the wall, and the wall's half length of 10.5 exceeds the
  // floors' 10, leaving no way round at either end.
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, -5.f}, 10.f, 5.f), Floor({0.f, 0.f, 5.f}, 10.f, 5.f), wall});
  const glm::vec3 from{0.f, 0.f, -5.f}, to{2.f, 0.f, 5.f};
  EXPECT_FALSE(mesh.IsReachable(from, to));
  std::vector<glm::vec3> corners;
  // Starts as the opposite of the expected value, so the check below fails if FindPath leaves the
  // flag untouched.
  bool complete = true;
  // A partial path still returns true; only the complete flag tells the caller that the goal was
  // not reached.
  ASSERT_TRUE(mesh.FindPath(from, to, corners, &complete));
  EXPECT_FALSE(complete);
  ASSERT_FALSE(corners.empty());
  EXPECT_LT(corners.back().z, -0.2f);  // stops short of the wall, on the start side
  EXPECT_FALSE(PathCrossesBox(corners, wall));
  // Both sides are still walkable on their own.
  EXPECT_TRUE(mesh.IsReachable(to, {-3.f, 0.f, 8.f}));
}

TEST(NavMesh, PointFarOffMeshHasNoClosestPointOrPath) {
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f)});
  // The point is 40 m past the floor's edge on both axes, out of the default search range. The
  // explicit 45 m half extents at the end reach back to x = 5 and z = 5, which overlaps the floor.
  const glm::vec3 far{50.f, 0.f, 50.f};
  EXPECT_FALSE(mesh.ClosestPoint(far).has_value());
  EXPECT_FALSE(mesh.ClosestPoint({0.f, 20.f, 0.f}).has_value());
  // Holds a stale corner on purpose: a failed query must empty the vector, so callers cannot go on
  // to follow an old path.
  std::vector<glm::vec3> corners{glm::vec3(1.f)};
  bool complete = true;
  EXPECT_FALSE(mesh.FindPath({0.f, 0.f, 0.f}, far, corners, &complete));
  EXPECT_FALSE(complete);
  EXPECT_TRUE(corners.empty());
  // The start being off the mesh fails as well as the goal, and the complete flag may be left out.
  EXPECT_FALSE(mesh.FindPath(far, {0.f, 0.f, 0.f}, corners));
  EXPECT_FALSE(mesh.IsReachable(far, {0.f, 0.f, 0.f}));
  // A wider search finds the floor.
  EXPECT_TRUE(mesh.ClosestPoint(far, {45.f, 4.f, 45.f}).has_value());
}

TEST(NavMesh, ObstacleTopIsNotWalkable) {
  // A crate standing on the floor: the path from one side to the other goes round it.
  const NavBox crate = Wall({0.f, 0.5f, 0.f}, {1.f, 0.5f, 1.f});
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f), crate});
  // Asks from the crate's top face. The answer must come from the floor beside it, although the
  // top is nearer and flat.
  const auto onCrate = mesh.ClosestPoint({0.f, 1.f, 0.f});
  ASSERT_TRUE(onCrate.has_value());
  EXPECT_NEAR(onCrate->y, 0.f, 0.1f);
  // The crate's footprint is a square, so the larger of |x| and |z| tells how far outside it a
  // point lies. At least 1.15 is required: half width 1 plus radius 0.3, less the tolerance.
  EXPECT_GE(std::max(std::abs(onCrate->x), std::abs(onCrate->z)), 1.f + 0.3f - kCellTolerance);
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(mesh.FindPath({0.f, 0.f, -4.f}, {0.f, 0.f, 4.f}, corners));
  EXPECT_FALSE(PathCrossesBox(corners, crate));
}

TEST(NavMesh, TallWideObstacleLeavesNoIslandInside) {
  // Taller than an agent and wide: only its outer faces are rasterised, so without marking its
  // volume the floor inside would be a walkable island a query could snap to.
  for (float yaw : {0.f, 30.f}) {
    // The block is 5 m square and 3 m tall. Its rotation is replaced on the next line, so one loop
    // covers both an axis-aligned and a yawed volume.
    NavBox block = Wall({0.f, 1.5f, 0.f}, {2.5f, 1.5f, 2.5f});
    block.rotation = glm::angleAxis(glm::radians(yaw), glm::vec3{0.f, 1.f, 0.f});
    const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 20.f, 20.f), block});
    const auto inside = mesh.ClosestPoint({0.f, 0.f, 0.f}, {2.f, 4.f, 2.f});
    // Finding nothing is also a valid outcome, since the search reaches only 2 m along each axis
    // from the block's centre. What must not happen is an answer inside the block.
    if (inside) {
      // The nearest mesh point must lie outside the block (its inscribed radius is 2.5 m).
      EXPECT_GE(glm::length(glm::vec2{inside->x, inside->z}), 2.5f - kCellTolerance) << "yaw " << yaw;
    }
    EXPECT_FALSE(mesh.IsReachable({-8.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 1.f)) << "yaw " << yaw;
  }
}

TEST(NavMesh, FailedBuildKeepsPreviousMesh) {
  NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f)});
  std::string error;
  // A wall alone supplies no walkable box. The call must fail with a message saying so while the
  // mesh built above keeps answering.
  EXPECT_FALSE(mesh.Build({Wall({0.f, 1.f, 0.f}, {1.f, 1.f, 1.f})}, {}, &error));
  EXPECT_NE(error.find("no walkable geometry"), std::string::npos) << error;
  EXPECT_TRUE(mesh.IsBuilt());
  EXPECT_TRUE(mesh.IsReachable({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}));

  // Emptied so that the next check cannot pass on the text left by the previous failure.
  error.clear();
  EXPECT_FALSE(mesh.Build({}, {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(mesh.IsBuilt());
  EXPECT_FALSE(mesh.Build({}, {}));  // no error sink is fine
}

// The floor is 0.4 m wide and the agent radius takes 0.3 m from each side, so nothing is left to
// stand on even though a walkable box was given. With no earlier mesh to keep, the object stays
// unbuilt.
TEST(NavMesh, FloorTooSmallForAgentFails) {
  NavMesh mesh;
  std::string error;
  EXPECT_FALSE(mesh.Build({Floor({0.f, 0.f, 0.f}, 0.2f, 0.2f)}, {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(mesh.IsBuilt());
}

// One rejected input. Either settings or box is bad and the other is valid, so the error can only
// come from the part under test.
struct BadInputCase {
  // Also becomes the test's name, so it must be unique and limited to letters, digits and
  // underscores.
  const char* label;
  NavBuildSettings settings;
  NavBox box;
  // A fragment of the error text, either the settings field's name or the box's index; the full
  // wording is left free to change.
  const char* expectedInError;
};

// Listings and failures show this instead of a byte dump.
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.label; }

class NavMeshBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(NavMeshBadInput, IsRejectedWithMessageNamingIt) {
  const BadInputCase& c = GetParam();
  // Starting from a good mesh lets the last check show that rejected input does not destroy it.
  NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 5.f, 5.f)});
  std::string error;
  // The case's box comes second in the list, which is why bad boxes are reported as \"box 1\": the
  // index counts from zero.
  EXPECT_FALSE(mesh.Build({Floor({0.f, 0.f, 0.f}, 5.f, 5.f), c.box}, c.settings, &error));
  EXPECT_NE(error.find(c.expectedInError), std::string::npos) << error;
  EXPECT_TRUE(mesh.IsBuilt());
}

// Changes one field, chosen by member pointer, and leaves the rest at their defaults, so an error
// naming that field cannot stem from another one.
NavBuildSettings With(float NavBuildSettings::*field, float value) {
  NavBuildSettings s;
  s.*field = value;
  return s;
}

// Must stay above the instantiation that copies it, because namespace-scope objects in one source
// file are initialised in order of definition.
const NavBox kGoodBox = Wall({0.f, 1.f, 0.f}, {0.5f, 1.f, 0.5f});

// The settings cases come first, then the box cases. NaN has its own entries because it compares
// false with everything, so a plain \"less than or equal to zero\" check would let it through. The
// all-zero quaternion describes no rotation and cannot be normalised.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshBadInput,
    ::testing::Values(
        BadInputCase{"zeroCellSize", With(&NavBuildSettings::cellSize, 0.f), kGoodBox, "cellSize"},
        BadInputCase{"nanCellHeight", With(&NavBuildSettings::cellHeight, NAN), kGoodBox, "cellHeight"},
        BadInputCase{"negativeRadius", With(&NavBuildSettings::agentRadius, -1.f), kGoodBox, "agentRadius"},
        BadInputCase{"zeroHeight", With(&NavBuildSettings::agentHeight, 0.f), kGoodBox, "agentHeight"},
        BadInputCase{"steepSlope", With(&NavBuildSettings::agentMaxSlope, 120.f), kGoodBox, "agentMaxSlope"},
        BadInputCase{"negativeExtents", {}, Wall({0.f, 1.f, 0.f}, {-1.f, 1.f, 1.f}), "box 1"},
        BadInputCase{"nanCenter", {}, Wall({NAN, 1.f, 0.f}, {1.f, 1.f, 1.f}), "box 1"},
        BadInputCase{
            "zeroRotation", {}, NavBox{{0.f, 1.f, 0.f}, {1.f, 1.f, 1.f}, {0.f, 0.f, 0.f, 0.f}, false}, "box 1"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.label); });

TEST(NavMesh, RotatedObstacleBlocksItsOwnFootprint) {
  const NavBox wall = Wall({0.f, 1.f, 0.f}, {6.f, 1.f, 0.2f}, 45.f);
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f), wall});

  // Where the wall would stand unrotated the floor is open...
  const glm::vec3 open{4.f, 0.f, 0.f};
  // The point (4, 0, 0) lies 4 * sin 45° = 2.8 m from the turned wall's axis, well beyond the 0.5
  // m that the wall and the agent radius take up. An unrotated 12 m wall would have covered it.
  const auto atOpen = mesh.ClosestPoint(open);
  ASSERT_TRUE(atOpen.has_value());
  EXPECT_LT(HorizontalDistance(*atOpen, open), kCellTolerance);
  // ...and along its rotated axis it is not.
  const glm::vec3 onWall = wall.rotation * glm::vec3(3.f, 0.f, 0.f);
  const auto nearWall = mesh.ClosestPoint(onWall);
  ASSERT_TRUE(nearWall.has_value());
  // The nearest free spot is half the wall's thickness plus the agent radius away, 0.5 m, so
  // anything above 0.35 m is accepted.
  EXPECT_GT(HorizontalDistance(*nearWall, onWall), 0.2f + 0.3f - kCellTolerance);

  // A straight line between these points would cross the wall; the path goes round its end.
  const glm::vec3 from = wall.rotation * glm::vec3(0.f, 0.f, -3.f);
  const glm::vec3 to = wall.rotation * glm::vec3(0.f, 0.f, 3.f);
  // Confirms the premise: if the direct line missed the wall, the detour checks below would prove
  // nothing.
  ASSERT_TRUE(SegmentCrossesBox(from, to, wall));
  std::vector<glm::vec3> corners;
  bool complete = false;
  ASSERT_TRUE(mesh.FindPath(from, to, corners, &complete));
  EXPECT_TRUE(complete);
  EXPECT_FALSE(PathCrossesBox(corners, wall));
  // Directly it is 6 m; round the wall's end, 6 m along plus the radius, it is about 14 m.
  EXPECT_GT(PathLength(corners), HorizontalDistance(from, to) + 1.f);
}

TEST(NavMesh, MoveAlongSurfaceStopsAtWallAndSlides) {
  const NavBox wall = Wall({0.f, 1.f, 0.f}, {10.5f, 1.f, 0.2f});
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, -5.f}, 10.f, 5.f), Floor({0.f, 0.f, 5.f}, 10.f, 5.f), wall});
  // Where the agent's centre must stop: the wall's near face at z = -0.2, less the 0.3 radius.
  // Only z is used.
  const glm::vec3 edgeZ{0.f, 0.f, -0.2f - 0.3f};

  // The target is on the far side of the wall. The move has to end at the near border and not jump
  // to the mesh beyond.
  const glm::vec3 stopped = mesh.MoveAlongSurface({0.f, 0.f, -3.f}, {0.f, 0.f, 3.f});
  EXPECT_NEAR(stopped.z, edgeZ.z, kCellTolerance);
  EXPECT_NEAR(stopped.x, 0.f, kCellTolerance);
  EXPECT_NEAR(stopped.y, 0.f, 0.1f);

  // A diagonal move keeps its sideways part.
  const glm::vec3 slid = mesh.MoveAlongSurface({0.f, 0.f, -1.f}, {2.f, 0.f, 1.f});
  // The move meets the border at z = -0.5 a quarter of the way along, at x = 0.5. From there z is
  // held while x still travels on to 2.
  EXPECT_NEAR(slid.z, edgeZ.z, kCellTolerance);
  EXPECT_NEAR(slid.x, 2.f, kCellTolerance);

  // A free move ends where asked.
  const glm::vec3 free = mesh.MoveAlongSurface({0.f, 0.f, -3.f}, {1.f, 0.f, -4.f});
  // Far stricter than the cell tolerance: a move that meets no border must not be rounded to the
  // grid.
  EXPECT_LT(HorizontalDistance(free, {1.f, 0.f, -4.f}), 0.01f);

  // Off the mesh nothing moves.
  const glm::vec3 off{60.f, 0.f, 0.f};
  // Exact equality, because the start has to come back unchanged when it is not on the mesh.
  EXPECT_EQ(mesh.MoveAlongSurface(off, {61.f, 0.f, 0.f}), off);
}

TEST(NavMesh, DebugTrianglesCoverFloor) {
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f)});
  const std::vector<glm::vec3> tris = mesh.DebugTriangles();
  ASSERT_FALSE(tris.empty());
  ASSERT_EQ(tris.size() % 3, 0u);
  float area = 0.f;
  for (size_t i = 0; i < tris.size(); i += 3) {
    const glm::vec3 e0 = tris[i + 1] - tris[i], e1 = tris[i + 2] - tris[i];
    // Half the cross product of two edges seen from above; the absolute value makes the winding
    // direction irrelevant.
    area += 0.5f * std::abs(e0.x * e1.z - e0.z * e1.x);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_LE(std::abs(tris[i + k].x), 10.f);
      EXPECT_LE(std::abs(tris[i + k].z), 10.f);
      EXPECT_NEAR(tris[i + k].y, 0.f, 0.1f);
    }
  }
  // 20 x 20 floor shrunk by the 0.3 m agent radius (plus at most one cell) on every side.
  EXPECT_GE(area, 19.2f * 19.2f - 1.f);
  // The two limits work together: holes in the triangulation push the sum below the lower one, and
  // overlapping triangles push it above this one.
  EXPECT_LE(area, 19.4f * 19.4f + 1.f);
}

TEST(NavMesh, ClearAndMoveLeaveSafeEmptyMeshes) {
  NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f)});
  NavMesh moved = std::move(mesh);
  EXPECT_TRUE(moved.IsBuilt());
  EXPECT_TRUE(moved.IsReachable({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}));
  // The moved-from mesh answers as empty and can be rebuilt.
  EXPECT_FALSE(mesh.IsBuilt());  // NOLINT(bugprone-use-after-move)
  std::vector<glm::vec3> corners;
  EXPECT_FALSE(mesh.FindPath({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, corners));
  EXPECT_TRUE(mesh.DebugTriangles().empty());
  // The emptied object must accept a new build, not just be destroyable.
  EXPECT_TRUE(mesh.Build({Floor({0.f, 0.f, 0.f}, 3.f, 3.f)}, {}));

  // Clearing the mesh that took over the data must leave it answering like one that was never
  // built.
  moved.Clear();
  EXPECT_FALSE(moved.IsBuilt());
  EXPECT_FALSE(moved.ClosestPoint({0.f, 0.f, 0.f}).has_value());
  EXPECT_FALSE(moved.IsReachable({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}));
}

TEST(NavMesh, LevelsPastTheGridLimitStillBuild) {
  // A 300 m corridor at 0.1 m cells would be 3000 cells long; the builder coarsens the cells instead.
  const NavBox pillar = Wall({0.f, 1.f, 0.f}, {0.5f, 1.f, 0.5f});
  // The pillar stands on the straight line between the two ends, so obstacles must survive the
  // coarser cells as well.
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 150.f, 3.f), pillar});
  std::vector<glm::vec3> corners;
  bool complete = false;
  ASSERT_TRUE(mesh.FindPath({-145.f, 0.f, 0.f}, {145.f, 0.f, 0.f}, corners, &complete));
  EXPECT_TRUE(complete);
  EXPECT_FALSE(PathCrossesBox(corners, pillar));
  // Looser than kCellTolerance, because the cells here are larger than 0.1 m.
  EXPECT_LT(HorizontalDistance(corners.back(), {145.f, 0.f, 0.f}), 0.3f);
}

TEST(NavMesh, FloorsAtDifferentHeightsJoinedByStepsWithinClimb) {
  // Three 0.2 m steps up to a 0.6 m platform: each within the 0.25 m climb.
  std::vector<NavBox> boxes{Floor({0.f, 0.f, 0.f}, 5.f, 5.f)};
  // Step i spans 0.5 m starting at x = 5 + 0.5 * (i - 1). Centre height and half height are both
  // 0.1 * i, so each stands on y = 0 with its top at 0.2 * i: 0.2, 0.4 and 0.6.
  for (int i = 1; i <= 3; ++i) {
    boxes.push_back(NavBox{{5.f + 0.5f * static_cast<float>(i) - 0.25f, 0.1f * static_cast<float>(i), 0.f},
                           {0.25f, 0.1f * static_cast<float>(i), 5.f},
                           {1.f, 0.f, 0.f, 0.f},
                           true});
  }
  // Begins at x = 6.5, exactly where the third step ends, and its top is level with that step at
  // 0.6.
  boxes.push_back(NavBox{{9.f, 0.3f, 0.f}, {2.5f, 0.3f, 5.f}, {1.f, 0.f, 0.f, 0.f}, true});
  const NavMesh mesh = BuildOrFail(boxes);
  std::vector<glm::vec3> corners;
  bool complete = false;
  ASSERT_TRUE(mesh.FindPath({0.f, 0.f, 0.f}, {10.f, 0.6f, 0.f}, corners, &complete));
  EXPECT_TRUE(complete);
  EXPECT_NEAR(corners.back().y, 0.6f, 0.1f);

  // A 1 m ledge is too high to climb.
  const NavMesh ledge = BuildOrFail(
      {Floor({0.f, 0.f, 0.f}, 5.f, 5.f), NavBox{{8.f, 0.5f, 0.f}, {3.f, 0.5f, 5.f}, {1.f, 0.f, 0.f, 0.f}, true}});
  // Both surfaces are walkable and touch at x = 5, so only the height difference can separate
  // them.
  EXPECT_FALSE(ledge.IsReachable({0.f, 0.f, 0.f}, {9.f, 1.f, 0.f}));
}

TEST(NavMesh, ConcurrentQueriesAgree) {
  const NavBox wall = Wall({-2.25f, 1.f, 0.f}, {8.25f, 1.f, 0.2f});
  const NavMesh mesh = BuildOrFail({Floor({0.f, 0.f, 0.f}, 10.f, 10.f), wall});
  std::vector<glm::vec3> expected;
  ASSERT_TRUE(mesh.FindPath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, expected));
  // One counter per thread, so the threads write to different elements and need no lock.
  std::vector<int> matches(4, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < matches.size(); ++t) {
    // t is captured by value because the loop changes it while the threads run; the rest is shared
    // by reference and outlives them thanks to the joins below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        std::vector<glm::vec3> corners;
        // Corners are compared exactly with the single-threaded answer, so even a slight
        // disturbance between simultaneous queries costs a match.
        if (mesh.FindPath({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, corners) && corners == expected) ++matches[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int m : matches) EXPECT_EQ(m, 50);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Answers to the same question are kept between queries; a new mesh must answer anew.
TEST(NavMeshKeptAnswers, ARebuiltOrClearedMeshAnswersTheSameQuestionAnew) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.Build({Floor({0.f, 0.f, 0.f}, 5.f, 5.f)}, NavBuildSettings{}));
  // The height of 0.6 lies between the two floors built here, at y = 0 and y = 1, so the very same
  // question has an answer on either mesh.
  const glm::vec3 asked(1.f, 0.6f, 1.f);
  const auto low = mesh.ClosestPoint(asked);
  ASSERT_TRUE(low);
  EXPECT_NEAR(low->y, 0.f, kCellTolerance);
  EXPECT_EQ(mesh.ClosestPoint(asked), low) << "the same question, the same answer";
  // Builds into the same object without clearing it, which is the case where a kept answer could
  // outlive its mesh.
  ASSERT_TRUE(mesh.Build({Floor({0.f, 1.f, 0.f}, 5.f, 5.f)}, NavBuildSettings{}));
  const auto high = mesh.ClosestPoint(asked);
  ASSERT_TRUE(high);
  EXPECT_NEAR(high->y, 1.f, kCellTolerance) << "rule: a rebuilt mesh does not answer from the old one";
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(mesh.FindPath(asked, {2.f, 1.f, 2.f}, corners));
  // The start height shows that path queries too snap to the new floor and not to a remembered
  // point on the old one.
  EXPECT_NEAR(corners.front().y, 1.f, kCellTolerance);
  mesh.Clear();
  EXPECT_FALSE(mesh.ClosestPoint(asked)) << "rule: a cleared mesh answers nothing";
}

}  // namespace
}  // namespace engine
