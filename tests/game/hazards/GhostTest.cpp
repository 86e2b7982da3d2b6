// Tests for the ghost: straight flight through walls and at any height, facing its way, the
// attack at exactly its distance, the cooldown counted from the start of the game, its removal
// half a second after the attack, the player looked up on each enable, and pausing.
#include "game/hazards/Ghost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/EnemyTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

namespace {

using testing_support::TestEngine;

// Binary-exact frame lengths, so game time lands exactly on the cooldown and the removal delay.
constexpr float kQuarter = 0.25f;
// Despite its name this is an eighth of a second. It is a power of two, so four frames add up to
// exactly 0.5 and sixteen to exactly 2.0; a frame of 0.1 would carry rounding errors and could
// move an event to the frame before or after.
constexpr float kTenth = 0.125f;
// The log is the tests' only sign of an attack, because an attack leaves the player's health
// untouched. The text has to stay the same as what the ghost writes.
constexpr const char* kAttackLine = "Ghost attacks the player!";
constexpr const char* kNoPlayerLine = "Ghost: No Player found in scene with tag 'Player'";

// The ghost looks for its player when it is enabled, so a test that wants a target calls AddPlayer
// before AddGhost. Doing it the other way round is a case of its own below.
class GhostTest : public ::testing::Test {
 protected:
  // The tag, not the name, is what the ghost finds the player by. A second call repoints `health`
  // at the newer player.
  engine::SceneObject& AddPlayer(glm::vec3 position) {
    auto& o = e.CreateObject("Player");
    o.SetTag("Player");
    o.SetPosition(position);
    health = o.AddComponent<PlayerHealth>();
    return o;
  }

  // Created inactive unless asked, so its fields are set before its first enable.
  Ghost& AddGhost(glm::vec3 position, float moveSpeed = 5.f, float cooldown = 2.f, bool active = true) {
    auto& o = e.CreateObject("Ghost");
    o.SetPosition(position);
    o.SetActive(false);
    auto* ghost = o.AddComponent<Ghost>();
    ghost->moveSpeed = moveSpeed;
    ghost->attackCooldown = cooldown;
    // Enabling runs the player lookup right here, before any frame, so a missing player is already
    // in the log when AddGhost returns.
    if (active) o.SetActive(true);
    ghostObject = &o;
    return *ghost;
  }

  // Asks the engine by name because `ghostObject` is a plain pointer, which keeps its value after
  // the ghost has been destroyed.
  [[nodiscard]] bool GhostGone() const { return e.Find("Ghost") == nullptr; }

  TestEngine t{RegisterEnemyTypes};
  // Bound to a member of `t`, so it has to stay declared after it.
  engine::Engine& e = t.engine;
  PlayerHealth* health = nullptr;
  engine::SceneObject* ghostObject = nullptr;
};

// --- Flight ---------------------------------------------------------------------------------

TEST_F(GhostTest, FliesStraightThroughWallsAndChangesHeight) {
  engine::SceneObject& player = AddPlayer({0.f, 0.f, 20.f});
  // A solid wall between them, floor to ceiling.
  auto& wall = e.CreateObject("Wall");
  wall.SetPosition({0.f, 2.f, 10.f});
  wall.SetLocalScale({20.f, 10.f, 0.5f});
  wall.AddComponent<engine::BoxCollider>()->isStatic = true;
  // The 100 s cooldown rules out an attack, and with it the removal, during the 3 s of flight.
  Ghost& ghost = AddGhost({0.f, 6.f, 0.f}, 5.f, 100.f);
  const glm::vec3 start = ghostObject->Position();
  // The player stands still, so the direction worked out at the start holds for the whole flight
  // and every expected position lies on one line.
  const glm::vec3 u = glm::normalize(player.Position() - start);

  // Each frame covers 5 * 0.25 = 1.25 m, so the twelfth ends 15 m along the line, at about z =
  // 14.4 and y = 1.7. Checking every frame also catches a ghost that stops at the wall or slides
  // along it.
  for (int i = 1; i <= 12; ++i) {
    t.Steps(1, kQuarter);
    const glm::vec3 expected = start + u * (5.f * kQuarter * static_cast<float>(i));
    ASSERT_NEAR(glm::distance(ghostObject->Position(), expected), 0.f, 1e-3f) << "after frame " << i;
  }
  EXPECT_GT(ghostObject->Position().z, 11.f) << "passed the wall";
  EXPECT_LT(ghostObject->Position().y, 6.f) << "sank towards the player's height";
  EXPECT_NEAR(glm::dot(ghostObject->Forward(), u), 1.f, 1e-4f) << "faces its direction of travel";
  EXPECT_EQ(ghost.player.Get(), &player);
}

// `towards` need not have unit length: the test scales it by 10 to place the player and normalizes
// it before comparing.
struct FacingCase {
  const char* name;
  glm::vec3 towards;
};

class GhostFacing : public GhostTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(GhostFacing, ForwardAxisPointsAtThePlayer) {
  AddPlayer(GetParam().towards * 10.f);
  AddGhost({0.f, 0.f, 0.f}, 1.f, 100.f);
  t.Steps(1, kQuarter);
  EXPECT_NEAR(glm::dot(ghostObject->Forward(), glm::normalize(GetParam().towards)), 1.f, 1e-4f);
}

// Straight up and straight down are the awkward cases: a rotation built from a forward and a world
// up vector has no sideways axis when the two are parallel.
INSTANTIATE_TEST_SUITE_P(Directions, GhostFacing,
                         ::testing::Values(FacingCase{"ahead", {0.f, 0.f, 1.f}}, FacingCase{"behind", {0.f, 0.f, -1.f}},
                                           FacingCase{"left", {-1.f, 0.f, 0.f}},
                                           FacingCase{"diagonalUp", {1.f, 1.f, 1.f}},
                                           FacingCase{"straightUp", {0.f, 1.f, 0.f}},
                                           FacingCase{"straightDown", {0.f, -1.f, 0.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no distance left there is no direction, and normalizing a zero vector would give NaN. The
// long cooldown matters here too, since a distance of 0 is within attack range.
TEST_F(GhostTest, OnTopOfThePlayerItStaysPutAndKeepsItsFacing) {
  AddPlayer({0.f, 0.f, 0.f});
  AddGhost({0.f, 0.f, 0.f}, 5.f, 100.f);
  // A turn of 40 degrees differs from the default rotation, so a ghost that reset its facing would
  // be noticed.
  const glm::quat turned = glm::angleAxis(glm::radians(40.f), glm::vec3(0.f, 1.f, 0.f));
  ghostObject->SetRotation(turned);
  t.Steps(3, kQuarter);
  EXPECT_EQ(ghostObject->Position(), glm::vec3(0.f));
  EXPECT_NEAR(glm::dot(ghostObject->Forward(), turned * glm::vec3(0.f, 0.f, 1.f)), 1.f, 1e-5f);
}

// --- Attack ---------------------------------------------------------------------------------

struct DistanceCase {
  const char* name;
  float distance;
  bool attacks;
};

class GhostAttackDistance : public GhostTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(GhostAttackDistance, AttacksAtOrInsideItsDistance) {
  // A ghost that does not move and has no cooldown: only the distance decides.
  AddPlayer({GetParam().distance, 0.f, 0.f});
  AddGhost({0.f, 0.f, 0.f}, 0.f, 0.f);
  t.Steps(1, kQuarter);
  EXPECT_EQ(t.log->Count(kAttackLine), GetParam().attacks ? 1 : 0);
}

// The limit is the default attackDistance of 1.5, which a float holds exactly, so "exactly" really
// tests equality; 1.501 lies one millimetre outside.
INSTANTIATE_TEST_SUITE_P(Thresholds, GhostAttackDistance,
                         ::testing::Values(DistanceCase{"inside", 1.f, true}, DistanceCase{"exactly", 1.5f, true},
                                           DistanceCase{"justBeyond", 1.501f, false},
                                           DistanceCase{"farAway", 8.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GhostTest, MeasuresTheDistanceAfterMoving) {
  // 1.75 m away; one frame at 5 m/s for 0.125 s closes 0.625 m, to 1.125 m: it attacks.
  AddPlayer({1.75f, 0.f, 0.f});
  AddGhost({0.f, 0.f, 0.f}, 5.f, 0.f);
  t.Steps(1, kTenth);
  // Measured before the move, 1.75 m would be beyond the 1.5 m limit and nothing would be logged.
  EXPECT_EQ(t.log->Count(kAttackLine), 1);
}

TEST_F(GhostTest, NoAttackBeforeTheCooldownHasPassedSinceTheGameStarted) {
  AddPlayer({1.f, 0.f, 0.f});
  AddGhost({0.f, 0.f, 0.f}, 0.f);  // default 2 s cooldown, last attack "at 0"

  t.Steps(7, kQuarter);  // t = 1.75
  EXPECT_EQ(t.log->Count(kAttackLine), 0);
  // Now 2.0 - 0 equals the cooldown, so the comparison has to accept equality; with a strict one
  // the attack would come a frame late.
  t.Steps(1, kQuarter);  // t = 2.0
  EXPECT_EQ(t.log->Count(kAttackLine), 1);
}

TEST_F(GhostTest, AGhostRevealedLateAttacksAtOnce) {
  // The cooldown counts game time, not the ghost's own age.
  t.Steps(12, kQuarter);  // t = 3
  AddPlayer({1.f, 0.f, 0.f});
  // Its first frame runs at t = 3.25, and 3.25 - 0 is already past the 2 s cooldown although the
  // ghost is only one frame old.
  AddGhost({0.f, 0.f, 0.f}, 0.f);
  t.Steps(1, kQuarter);  // its first frame
  EXPECT_EQ(t.log->Count(kAttackLine), 1);
}

TEST_F(GhostTest, IsRemovedHalfASecondAfterItsAttackAndAttacksOnce) {
  AddPlayer({1.f, 0.f, 0.f});
  AddGhost({0.f, 0.f, 0.f}, 0.f);  // default 2 s cooldown: well beyond the half second
  t.Steps(16, kTenth);              // t = 2.0: the attack
  ASSERT_EQ(t.log->Count(kAttackLine), 1);

  // The removal is due at 2.0 + 0.5 = 2.5, while a second attack could not come before t = 4.0, so
  // the count has to stay at one.
  t.Steps(3, kTenth);  // t = 2.375
  EXPECT_FALSE(GhostGone()) << "still there before the half second is up";
  t.Steps(1, kTenth);  // t = 2.5
  EXPECT_TRUE(GhostGone());
  EXPECT_EQ(t.log->Count(kAttackLine), 1);
}

TEST_F(GhostTest, KeepsFlyingAtThePlayerUntilItIsRemoved) {
  AddPlayer({0.f, 0.f, 3.f});
  Ghost& ghost = AddGhost({0.f, 0.f, 0.f}, 4.f, 0.f);
  // The Ref turns false once the ghost is destroyed, which the plain reference `ghost` cannot
  // show.
  const engine::Ref<Ghost> ref(&ghost);
  t.Steps(1, kQuarter);  // 1 m on: 2 m left, no attack yet
  EXPECT_EQ(t.log->Count(kAttackLine), 0);
  t.Steps(1, kQuarter);  // 1 m left: attacks
  ASSERT_EQ(t.log->Count(kAttackLine), 1);
  const float z = ghostObject->Position().z;
  t.Steps(1, kQuarter);
  EXPECT_GT(ghostObject->Position().z, z) << "flies on during the half second";
  // The attack came at t = 0.5, so this frame, at t = 1.0, is the one that removes the ghost.
  t.Steps(1, kQuarter);
  EXPECT_FALSE(ref);
}

TEST_F(GhostTest, DealsNoDamage) {
  AddPlayer({1.f, 0.f, 0.f});
  AddGhost({0.f, 0.f, 0.f}, 0.f, 0.f);
  // The attack falls in the first frame, at t = 0.25, and the removal at t = 0.75; 1.5 s covers
  // both with time to spare.
  t.Steps(6, kQuarter);
  ASSERT_TRUE(GhostGone());
  EXPECT_FLOAT_EQ(health->health, 100.f);
  EXPECT_FALSE(t.log->ContainsSubstring("Player Health"));
}

// --- Finding the player -----------------------------------------------------------------------

TEST_F(GhostTest, EnabledBeforeThePlayerExistsWarnsAndWaitsForTheNextEnable) {
  Ghost& ghost = AddGhost({0.f, 0.f, 0.f});
  const auto entries = t.log->Entries();
  ASSERT_EQ(t.log->Count(kNoPlayerLine), 1);
  EXPECT_EQ(entries.back().level, engine::LogLevel::Warning);

  AddPlayer({0.f, 0.f, 10.f});
  // A full second at 5 m/s would carry the ghost 5 m if it searched for the player between
  // enables.
  t.Steps(4, kQuarter);
  EXPECT_EQ(ghostObject->Position(), glm::vec3(0.f)) << "a player that came later is not noticed";
  EXPECT_EQ(ghost.player.Get(), nullptr);

  ghostObject->SetActive(false);
  ghostObject->SetActive(true);
  t.Steps(1, kQuarter);
  EXPECT_NEAR(ghostObject->Position().z, 5.f * kQuarter, 1e-5f);
  // Still one warning: the second enable found the player and had nothing to report.
  EXPECT_EQ(t.log->Count(kNoPlayerLine), 1);
}

TEST_F(GhostTest, KeepsTheEarlierPlayerWhenAReEnableFindsNone) {
  engine::SceneObject& player = AddPlayer({0.f, 0.f, 10.f});
  Ghost& ghost = AddGhost({0.f, 0.f, 0.f}, 5.f, 100.f);
  ASSERT_EQ(ghost.player.Get(), &player);

  player.SetActive(false);  // no longer found by tag
  // Switching only the component off and on, with the object left active, also counts as an
  // enable.
  ghost.SetEnabled(false);
  ghost.SetEnabled(true);
  EXPECT_EQ(t.log->Count(kNoPlayerLine), 1);
  // A lookup that fails warns but leaves the earlier link in place, so the ghost goes on flying at
  // the now inactive player.
  EXPECT_EQ(ghost.player.Get(), &player);
  t.Steps(2, kQuarter);
  EXPECT_NEAR(ghostObject->Position().z, 2.f * 5.f * kQuarter, 1e-5f);
}

TEST_F(GhostTest, EachEnableLooksThePlayerUpAgain) {
  engine::SceneObject& first = AddPlayer({0.f, 0.f, 10.f});
  Ghost& ghost = AddGhost({0.f, 0.f, 0.f}, 5.f, 100.f);
  ASSERT_EQ(ghost.player.Get(), &first);

  // Both players are named "Player", so without its tag the first can no longer be found and the
  // second is the only match.
  first.SetTag("Untagged");
  engine::SceneObject& second = AddPlayer({0.f, 0.f, -10.f});
  ghost.SetEnabled(false);
  ghost.SetEnabled(true);
  EXPECT_EQ(ghost.player.Get(), &second);
  t.Steps(1, kQuarter);
  EXPECT_NEAR(ghostObject->Position().z, -5.f * kQuarter, 1e-5f);
}

TEST_F(GhostTest, APlacedInactiveGhostLooksThePlayerUpWhenRevealed) {
  AddGhost({0.f, 0.f, 0.f}, 5.f, 2.f, /*active=*/false);
  AddPlayer({0.f, 0.f, 10.f});
  t.Steps(2, kQuarter);
  EXPECT_FALSE(t.log->Contains(kNoPlayerLine)) << "never enabled yet";

  ghostObject->SetActive(true);
  t.Steps(2, kQuarter);  // starts in the first, flies in both
  // 2.5 m after two frames means that the frame in which the ghost starts also moves it.
  EXPECT_NEAR(ghostObject->Position().z, 2.f * 5.f * kQuarter, 1e-5f);
}

// --- Pause ------------------------------------------------------------------------------------

TEST_F(GhostTest, StandsStillAndItsRemovalWaitsWhilePaused) {
  AddPlayer({0.f, 0.f, 1.f});
  AddGhost({0.f, 0.f, 0.f}, 1.f, 0.f);
  // One frame brings the ghost from 1 m to 0.75 m and, with no cooldown, it attacks at once. The
  // half-second wait for the removal starts here.
  t.Steps(1, kQuarter);
  ASSERT_EQ(t.log->Count(kAttackLine), 1);
  const glm::vec3 at = ghostObject->Position();

  e.time().SetTimeScale(0.f);
  // Twenty frames make 5 s, ten times the removal delay, but at time scale 0 none of it counts as
  // game time.
  t.Steps(20, kQuarter);
  EXPECT_FALSE(GhostGone());
  EXPECT_EQ(ghostObject->Position(), at);

  e.time().SetTimeScale(1.f);
  // Two frames of 0.25 s use up the whole delay, which shows that the pause neither shortened nor
  // restarted it.
  t.Steps(2, kQuarter);
  EXPECT_TRUE(GhostGone());
}

// --- Scene registration -----------------------------------------------------------------------

class GhostSceneTest : public ::testing::Test {
 protected:
  TestEngine t{RegisterEnemyTypes};
  // Takes the engine from `t`, so it has to be declared after it.
  testing_support::SceneFixture scene{t.engine, "scenes/T.json"};
  engine::StagedScene& staged = scene.staged;
};

TEST_F(GhostSceneTest, FieldsLoadWithTheirDefaultsAndTheRemovalIsCallableByName) {
  ASSERT_TRUE(scene.Stage(R"({"objects": [
      {"name": "Fast", "components": [{"type": "Ghost", "moveSpeed": 9, "attackDistance": 0.5}]},
      {"name": "Plain", "components": [{"type": "Ghost"}]}]})"))
      << scene.error;
  // Staged objects keep the order of the scene text, so index 0 is "Fast" and index 1 is "Plain".
  auto* fast = staged.objects[0]->GetComponent<Ghost>();
  ASSERT_NE(fast, nullptr);
  EXPECT_FLOAT_EQ(fast->moveSpeed, 9.f);
  EXPECT_FLOAT_EQ(fast->attackDistance, 0.5f);
  EXPECT_FLOAT_EQ(fast->attackCooldown, 2.f);
  auto* plain = staged.objects[1]->GetComponent<Ghost>();
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->moveSpeed, 5.f);
  EXPECT_FLOAT_EQ(plain->attackDistance, 1.5f);
  EXPECT_FLOAT_EQ(plain->attackCooldown, 2.f);
  EXPECT_FLOAT_EQ(plain->lastAttackTime, 0.f);

  scene.Attach();
  engine::SceneObject* object = t.engine.Find("Plain");
  ASSERT_NE(object, nullptr);
  const engine::Ref<engine::SceneObject> ref(object);
  // Scene data can name this operation as text, so renaming it would break such calls even though
  // the code still compiled.
  EXPECT_TRUE(engine::CallOperation(*object->GetComponent<Ghost>(), "Destroy"));
  t.Steps(1);
  EXPECT_FALSE(ref);
}

TEST_F(GhostSceneTest, CheckReportsNegativeSettings) {
  ASSERT_TRUE(scene.Stage(R"({"objects": [
      {"name": "Ghost", "components": [{"type": "Ghost", "attackCooldown": -1}]}]})"))
      << scene.error;
  // A problem reads as file name without its folder, object path, component type and message. Here
  // the object and the component are both called Ghost, hence the repetition.
  const std::vector<std::string> expected = {"T.json: Ghost: Ghost: attackCooldown must not be negative, found -1"};
  EXPECT_EQ(scene.Problems(), expected);
}

}  // namespace
