// Tests for the chasing enemy on a real navigation mesh: the chase and attack ranges at their
// thresholds, the strike's timeline (wind-up, damage, recovery), the shared blood overlay,
// dead players, pausing, its set-up, a strike cut short, and its scene registration.
#include "game/hazards/ChasingEnemy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/EnemyTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "support/SceneFixture.h"
#include "support/TestEngine.h"

namespace {

using testing_support::kFrame;
using testing_support::TestEngine;

// A quarter second is exact in binary, so strike waits land on known frames: a strike that
// starts in frame 1 (t = 0.25) deals its damage in frame 5 and ends in frame 9.
constexpr float kQuarter = 0.25f;
// The default attackDelay is 1 s, four quarter-second frames, so the damage comes at frame 1 + 4 =
// 5. The recovery takes another four frames, to frame 9. A test that sets its own attackDelay has
// to count its own frames.
constexpr int kDamageFrame = 5;
constexpr int kEndFrame = 9;

// Measures on the ground plane and ignores y, so a height offset between the two points does not
// disturb a check on how far something ran.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The floor and its navigation mesh are ready before a test body runs; the test then adds a player
// and one or more enemies. The player has to exist before the enemy's first stepped frame, because
// the enemy looks for it only then.
class ChasingEnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& floor = e.CreateObject("Floor");
    floor.SetPosition({0.f, -0.1f, 0.f});
    // A slab 0.2 high centred at y = -0.1 has its top at y = 0, the height at which most tests
    // place the player and the enemies. It reaches 20 m from the origin, so a player at 25 m
    // stands beyond its edge.
    floor.SetLocalScale({40.f, 0.2f, 40.f});
    auto* box = floor.AddComponent<engine::BoxCollider>();
    box->isStatic = true;
    box->navArea = "walkable";
    // The mesh is built from the colliders present at this moment, so the box must already be
    // static and have its area set.
    e.navigation().RebuildFromScene();
    ASSERT_TRUE(e.navigation().Mesh().IsBuilt());

    auto& managers = e.CreateObject("Managers");
    manager = managers.AddComponent<MissionManager>();
    blood = &e.CreateObject("BloodPanel");
    // Both panels start hidden, so a panel found active later was shown by the code under test.
    blood->SetActive(false);
    fail = &e.CreateObject("FailPanel");
    fail->SetActive(false);
    manager->bloodPanel = blood;
    manager->failPanel = fail;
  }

  // Remembers the latest player in the fixture. Without health the health pointer stays null, so
  // such a test must not read it.
  engine::SceneObject& AddPlayer(glm::vec3 position, bool withHealth = true) {
    auto& o = e.CreateObject("Player");
    o.SetTag("Player");
    o.SetPosition(position);
    if (withHealth) health = o.AddComponent<PlayerHealth>();
    player = &o;
    return o;
  }

  // An enemy with an animation controller that has the parameters and state it drives.
  ChasingEnemy& AddEnemy(glm::vec3 position, const std::function<void(ChasingEnemy&)>& configure = {},
                         const std::string& name = "Enemy") {
    auto& o = e.CreateObject(name);
    o.SetPosition(position);
    auto* animator = o.AddComponent<engine::Animator>();
    animator->states = {{"Idle"}, {"Attack"}};
    animator->parameters = {{"IsRunning"}, {"IsAttack"}};
    auto* enemy = o.AddComponent<ChasingEnemy>();
    // Runs before the enemy's first frame, in which it sets itself up. Values such as attackRange
    // must be in place by then, because the agent's stopping distance is derived from them.
    if (configure) configure(*enemy);
    return *enemy;
  }

  // Dereferences without a check, so it suits only living enemies that have an Animator on their
  // own object, as those from AddEnemy do.
  static engine::Animator& AnimatorOf(const ChasingEnemy& enemy) {
    return *enemy.sceneObject().GetComponent<engine::Animator>();
  }

  void Steps(int n, float dt = kQuarter) { t.Steps(n, dt); }

  // Must stay declared before e, which binds to its engine; members are initialised in order of
  // declaration.
  TestEngine t{RegisterEnemyTypes};
  engine::Engine& e = t.engine;
  MissionManager* manager = nullptr;
  engine::SceneObject* blood = nullptr;
  engine::SceneObject* fail = nullptr;
  engine::SceneObject* player = nullptr;
  PlayerHealth* health = nullptr;
};

// --- Ranges -------------------------------------------------------------------------------

struct RangeCase {
  // Becomes part of the test's name, so it must be unique within the table and hold only letters,
  // digits and underscores.
  const char* name;
  float distance;
  bool chases;
  bool strikes;
};

class ChasingEnemyRange : public ChasingEnemyTest, public ::testing::WithParamInterface<RangeCase> {};

// Places the two a known distance apart, runs one frame and compares the agent, the animator and
// the overlay with the table. One frame is enough because a strike starts in the same frame as the
// chase.
TEST_P(ChasingEnemyRange, ChasesAndStrikesByStraightLineDistance) {
  const RangeCase& c = GetParam();
  // Along one axis, so the distance is exactly the one in the table.
  AddPlayer({c.distance, 0.f, 0.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});

  Steps(1);

  engine::NavAgent* agent = enemy.agent.Get();
  ASSERT_NE(agent, nullptr);
  EXPECT_FLOAT_EQ(agent->speed, c.chases ? enemy.runSpeed : enemy.walkSpeed);
  // An enemy that does not chase is given its own position as its destination, here the origin, so
  // that it stays put.
  const glm::vec3 expectedGoal = c.chases ? player->Position() : glm::vec3(0.f);
  EXPECT_EQ(agent->Destination(), expectedGoal);
  EXPECT_EQ(AnimatorOf(enemy).GetBool("IsRunning"), c.chases);
  EXPECT_EQ(enemy.isAttacking, c.strikes);
  EXPECT_EQ(blood->ActiveSelf(), c.strikes);
  EXPECT_EQ(AnimatorOf(enemy).GetBool("IsAttack"), c.strikes);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ChasingEnemyRange,
                         ::testing::Values(RangeCase{"touching", 0.5f, true, true},
                                           RangeCase{"exactlyAttackRange", 2.f, true, true},
                                           RangeCase{"justBeyondAttackRange", 2.01f, true, false},
                                           RangeCase{"exactlyChaseRange", 10.f, true, false},
                                           RangeCase{"justBeyondChaseRange", 10.01f, false, false},
                                           RangeCase{"farAway", 25.f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Measured flat, the player would be 1.5 m away and would be struck, so this fails if the height
// is dropped from the distance.
TEST_F(ChasingEnemyTest, HeightCountsTowardsTheDistance) {
  // 1.5 m across and 2 m up: 2.5 m in a straight line, outside the 2 m attack range.
  AddPlayer({1.5f, 2.f, 0.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  Steps(1);
  EXPECT_TRUE(AnimatorOf(enemy).GetBool("IsRunning"));
  EXPECT_FALSE(enemy.isAttacking);
}

TEST_F(ChasingEnemyTest, RunsAlongTheMeshAndStopsWithinStrikingDistance) {
  AddPlayer({0.f, 0.f, 8.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  const glm::vec3 start = enemy.sceneObject().Position();

  t.Steps(30, kFrame);
  const float halfSecond = Flat(enemy.sceneObject().Position(), start);
  // At 3.5 m/s half a second covers 1.75 m, and the tolerance allows 1.5 to 2 m. Walking at 1.5
  // m/s would cover only 0.75 m.
  EXPECT_NEAR(halfSecond, 0.5f * enemy.runSpeed, 0.25f) << "runs at runSpeed, not walkSpeed";

  // Three more seconds leave room for the whole sequence: about 6 m at 3.5 m/s takes 1.7 s, and
  // the wind-up adds 1 s before the first damage.
  t.Steps(180, kFrame);
  EXPECT_LE(glm::distance(enemy.sceneObject().Position(), player->Position()), enemy.attackRange);
  // The agent's stopping distance is attackRange less a small margin, so it halts within reach.
  // With the default range of 2 m it must end up between 1.8 and 2 m away.
  EXPECT_GE(Flat(enemy.sceneObject().Position(), player->Position()), enemy.attackRange - 0.2f)
      << "it stops just inside the attack range, not on top of the player";
  EXPECT_LT(health->health, 100.f) << "a player who stands still is struck";
}

TEST_F(ChasingEnemyTest, StopsWhereItIsWhenThePlayerGetsAway) {
  AddPlayer({0.f, 0.f, 9.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  t.Steps(30, kFrame);
  ASSERT_GT(enemy.sceneObject().Position().z, 1.f);

  // The enemy has run less than 2 m by now, so the player is suddenly some 27 m away, far beyond
  // the chase range.
  player->SetPosition({0.f, 0.f, 29.f});
  // Gives the enemy time to notice and drop its goal before the resting place is recorded. In the
  // second that follows, even walking would carry it 1.5 m, against a tolerance of 1 cm.
  t.Steps(2, kFrame);
  const glm::vec3 stoppedAt = enemy.sceneObject().Position();
  t.Steps(60, kFrame);

  EXPECT_LE(Flat(enemy.sceneObject().Position(), stoppedAt), 0.01f);
  EXPECT_FLOAT_EQ(enemy.agent->speed, enemy.walkSpeed);
  EXPECT_FALSE(AnimatorOf(enemy).GetBool("IsRunning"));
}

// --- The strike ---------------------------------------------------------------------------

TEST_F(ChasingEnemyTest, StrikeWindsUpDealsDamageThenRecovers) {
  AddPlayer({1.5f, 0.f, 0.f});
  auto clip = std::make_shared<engine::AudioClip>();
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f}, [&](ChasingEnemy& c) { c.attackSound = clip; });

  Steps(1);  // the strike starts inside the chase step
  EXPECT_TRUE(enemy.isAttacking);
  EXPECT_TRUE(blood->ActiveSelf());
  EXPECT_EQ(AnimatorOf(enemy).CurrentState(), "Attack");
  EXPECT_TRUE(AnimatorOf(enemy).GetBool("IsAttack"));
  ASSERT_NE(enemy.audioSource.Get(), nullptr);
  EXPECT_EQ(enemy.audioSource->OneShotCount(), 1u);
  EXPECT_FLOAT_EQ(health->health, 100.f);

  // 5 - 2 = 3 frames lead from frame 1 to frame 4, the last one before the damage; the single step
  // after it is frame 5.
  Steps(kDamageFrame - 2);
  EXPECT_FLOAT_EQ(health->health, 100.f) << "still winding up";
  Steps(1);
  EXPECT_FLOAT_EQ(health->health, 95.f);
  EXPECT_TRUE(t.log->Contains("Player Health: 95"));
  EXPECT_TRUE(blood->ActiveSelf()) << "the overlay stays up through the recovery";
  EXPECT_TRUE(AnimatorOf(enemy).GetBool("IsAttack"));

  // 9 - 5 - 1 = 3 frames lead from frame 5 to frame 8, where the strike still runs; the next step
  // is frame 9 and ends it.
  Steps(kEndFrame - kDamageFrame - 1);
  EXPECT_TRUE(enemy.isAttacking);
  Steps(1);
  EXPECT_FALSE(enemy.isAttacking);
  EXPECT_FALSE(blood->ActiveSelf());
  EXPECT_FALSE(AnimatorOf(enemy).GetBool("IsAttack"));

  Steps(1);  // the next strike starts in the first frame after
  EXPECT_TRUE(enemy.isAttacking);
  EXPECT_TRUE(blood->ActiveSelf());
  EXPECT_EQ(enemy.audioSource->OneShotCount(), 2u);
  EXPECT_FLOAT_EQ(health->health, 95.f);
}

// The range is tested when a strike starts and not again when its damage lands, so stepping away
// during the wind-up does not avoid the hit. The chase itself does react at once, and IsRunning is
// already false in the damage frame.
TEST_F(ChasingEnemyTest, DamageLandsEvenWhenThePlayerLeftDuringTheWindUp) {
  AddPlayer({1.5f, 0.f, 0.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  Steps(1);
  ASSERT_TRUE(enemy.isAttacking);

  player->SetPosition({25.f, 0.f, 0.f});  // out of chase range altogether
  Steps(kDamageFrame - 1);

  EXPECT_FLOAT_EQ(health->health, 95.f);
  EXPECT_FALSE(AnimatorOf(enemy).GetBool("IsRunning"));
  // Runs on to frame 12. A second strike would have begun in frame 10, and the overlay would be
  // showing now.
  Steps(kEndFrame - kDamageFrame + 3);
  EXPECT_FLOAT_EQ(health->health, 95.f) << "no second strike out of range";
  EXPECT_FALSE(blood->ActiveSelf());
}

TEST_F(ChasingEnemyTest, ConfiguredDamageAndDelayAreUsed) {
  AddPlayer({1.f, 0.f, 0.f});
  AddEnemy({0.f, 0.f, 0.f}, [](ChasingEnemy& c) {
    c.attackDamage = 30;
    c.attackDelay = 0.5f;
  });
  // The strike began at t = 0.25 and this reaches t = 0.5, half of the shortened wind-up.
  Steps(2);
  EXPECT_FLOAT_EQ(health->health, 100.f);
  Steps(1);  // t = 0.75: 0.5 s after the strike began
  EXPECT_FLOAT_EQ(health->health, 70.f);
}

// The overlay is one shared on/off state, not a count of the strikes in progress. An enemy shows
// it once as its strike starts and does not show it again while the strike runs, so another
// enemy's ending can hide it early.
TEST_F(ChasingEnemyTest, TwoEnemiesShareOneBloodOverlay) {
  AddPlayer({0.f, 0.f, 0.f});
  ChasingEnemy& quick = AddEnemy({1.f, 0.f, 0.f}, {}, "Quick");
  ChasingEnemy& slow = AddEnemy({-1.f, 0.f, 0.f}, [](ChasingEnemy& c) { c.attackDelay = 2.f; }, "Slow");

  Steps(1);
  EXPECT_TRUE(quick.isAttacking);
  EXPECT_TRUE(slow.isAttacking);
  EXPECT_TRUE(blood->ActiveSelf());

  Steps(kEndFrame - 1);  // the quick one ends its strike
  EXPECT_FALSE(quick.isAttacking);
  EXPECT_TRUE(slow.isAttacking) << "still in its strike";
  EXPECT_FALSE(blood->ActiveSelf()) << "the first to finish hides the shared overlay";
  // Two hits of 5: the quick one's in frame 5, and the slow one's in this very frame 9, as 0.25 +
  // 2 = 2.25 s.
  EXPECT_FLOAT_EQ(health->health, 90.f);

  Steps(1);
  EXPECT_TRUE(blood->ActiveSelf()) << "the quick one strikes again";
}

TEST_F(ChasingEnemyTest, TwentiethStrikeKillsAndTheDeadAreNotStruckAgain) {
  AddPlayer({1.5f, 0.f, 0.f});
  AddEnemy({0.f, 0.f, 0.f});

  // A strike takes 8 frames and the next starts one frame later: 9 frames per strike.
  constexpr int kStrikePeriod = kEndFrame;
  // Strike n lands in frame 5 + 9(n - 1), so the 19th lands in frame 5 + 18 * 9 = 167 and leaves
  // 100 - 19 * 5 = 5 health.
  Steps(kDamageFrame + 18 * kStrikePeriod);
  EXPECT_FLOAT_EQ(health->health, 5.f) << "19 strikes";
  EXPECT_FALSE(t.log->Contains("Player Died!"));

  Steps(kStrikePeriod);
  EXPECT_FLOAT_EQ(health->health, 0.f);
  EXPECT_EQ(t.log->Count("Player Died!"), 1);
  EXPECT_TRUE(fail->ActiveSelf());

  // Time enough for five more strikes, so a second death message or a fall below zero would show
  // up here.
  Steps(5 * kStrikePeriod);
  EXPECT_FLOAT_EQ(health->health, 0.f);
  EXPECT_EQ(t.log->Count("Player Died!"), 1);
  EXPECT_FALSE(blood->ActiveSelf());
}

class ChasingEnemyDeadPlayer : public ChasingEnemyTest, public ::testing::WithParamInterface<float> {};

// With a dead player the enemy hides the overlay in each frame, not just once, so the test
// switches it on again before every step. Twelve frames are longer than a whole strike, so a late
// one would be caught too.
TEST_P(ChasingEnemyDeadPlayer, IsNotStruckAndTheOverlayIsHiddenEveryFrame) {
  AddPlayer({1.f, 0.f, 0.f});
  // Written straight into the field, so no damage is dealt and no health message is logged before
  // the enemy's first frame.
  health->health = GetParam();
  auto clip = std::make_shared<engine::AudioClip>();
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f}, [&](ChasingEnemy& c) { c.attackSound = clip; });

  for (int frame = 0; frame < 12; ++frame) {
    blood->SetActive(true);  // as another enemy's strike would
    Steps(1);
    EXPECT_FALSE(blood->ActiveSelf()) << "frame " << frame;
    EXPECT_FALSE(enemy.isAttacking);
  }
  EXPECT_FLOAT_EQ(health->health, GetParam());
  EXPECT_FALSE(t.log->ContainsSubstring("Player Health"));
  EXPECT_EQ(enemy.audioSource->OneShotCount(), 0u);
  EXPECT_NE(AnimatorOf(enemy).CurrentState(), "Attack");
}

// The negative value makes sure that death is tested as zero or below, not as exactly zero. The
// generated names spell the values out because a test name cannot contain a minus sign or a dot.
INSTANTIATE_TEST_SUITE_P(HealthAtOrBelowZero, ChasingEnemyDeadPlayer, ::testing::Values(0.f, -5.f),
                         [](const auto& info) { return info.param == 0.f ? std::string("zero") : std::string("negative"); });

TEST_F(ChasingEnemyTest, PauseFreezesTheWindUpAndTheAgent) {
  AddPlayer({0.f, 0.f, 1.5f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  Steps(1);
  ASSERT_TRUE(enemy.isAttacking);
  // Within chase range but out of reach, so the enemy has somewhere to run. If the player stayed
  // close, an enemy standing still would prove nothing about the pause.
  player->SetPosition({0.f, 0.f, 6.f});

  e.time().SetTimeScale(0.f);
  const glm::vec3 before = enemy.sceneObject().Position();
  // Ten seconds of real frame time, ten times the wind-up, while scaled time stands still.
  Steps(40);
  EXPECT_FLOAT_EQ(health->health, 100.f);
  EXPECT_TRUE(enemy.isAttacking);
  EXPECT_TRUE(blood->ActiveSelf());
  EXPECT_EQ(enemy.sceneObject().Position(), before);

  e.time().SetTimeScale(1.f);
  // The wind-up resumes where it stopped: the same four running frames are needed as without the
  // pause.
  Steps(kDamageFrame - 1);
  EXPECT_FLOAT_EQ(health->health, 95.f);
}

// --- Set-up and missing parts ---------------------------------------------------------------

TEST_F(ChasingEnemyTest, AddsAnAgentAndAnAudioSourceWhenMissing) {
  // Beyond chase range, so the agent keeps walkSpeed and the configured 1.25 can be read back from
  // it.
  AddPlayer({0.f, 0.f, 20.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f}, [](ChasingEnemy& c) {
    c.walkSpeed = 1.25f;
    c.attackRange = 3.f;
  });
  // Adding the component creates nothing yet; the missing parts appear in its first frame.
  ASSERT_EQ(enemy.GetComponent<engine::NavAgent>(), nullptr);

  Steps(1);

  const auto agents = enemy.sceneObject().GetComponents<engine::NavAgent>();
  ASSERT_EQ(agents.size(), 1u);
  EXPECT_EQ(enemy.agent.Get(), agents[0]);
  EXPECT_FLOAT_EQ(agents[0]->speed, 1.25f);
  EXPECT_FLOAT_EQ(agents[0]->stoppingDistance, 3.f - ChasingEnemy::kStopInsideAttackRange);
  EXPECT_EQ(enemy.sceneObject().GetComponents<engine::AudioSource>().size(), 1u);
  EXPECT_NE(enemy.audioSource.Get(), nullptr);
  EXPECT_EQ(enemy.player.Get(), player);
  EXPECT_EQ(enemy.playerHealth.Get(), health);
}

TEST_F(ChasingEnemyTest, KeepsTheAgentAndAudioSourceItAlreadyHas) {
  AddPlayer({0.f, 0.f, 20.f});
  auto& o = e.CreateObject("Enemy");
  auto* agent = o.AddComponent<engine::NavAgent>();
  auto* source = o.AddComponent<engine::AudioSource>();
  auto* enemy = o.AddComponent<ChasingEnemy>();

  Steps(1);

  EXPECT_EQ(o.GetComponents<engine::NavAgent>().size(), 1u);
  EXPECT_EQ(o.GetComponents<engine::AudioSource>().size(), 1u);
  EXPECT_EQ(enemy->agent.Get(), agent);
  EXPECT_EQ(enemy->audioSource.Get(), source);
  // An agent that was already there is still adjusted: its stopping distance is set from the
  // default attackRange of 2.
  EXPECT_FLOAT_EQ(agent->stoppingDistance, 2.f - ChasingEnemy::kStopInsideAttackRange);
  EXPECT_EQ(enemy->enemyAnimator.Get(), nullptr) << "no controller anywhere: animation is skipped";
}

// An animator on a child object is found by search, but a configured one wins even when it sits on
// an unrelated object. At 5 m both enemies chase without striking, so IsRunning shows which
// animator each one drives.
TEST_F(ChasingEnemyTest, FindsTheAnimatorBelowItselfUnlessOneIsConfigured) {
  AddPlayer({0.f, 0.f, 5.f});
  auto& o = e.CreateObject("Enemy");
  auto& model = e.CreateObject("Model", &o);
  auto* childAnimator = model.AddComponent<engine::Animator>();
  auto* found = o.AddComponent<ChasingEnemy>();

  auto& other = e.CreateObject("Other");
  auto& rig = e.CreateObject("Rig");
  auto* configuredAnimator = rig.AddComponent<engine::Animator>();
  auto* configured = other.AddComponent<ChasingEnemy>();
  configured->enemyAnimator = configuredAnimator;
  auto* unusedAnimator = e.CreateObject("Model", &other).AddComponent<engine::Animator>();

  Steps(1);

  EXPECT_EQ(found->enemyAnimator.Get(), childAnimator);
  EXPECT_TRUE(childAnimator->GetBool("IsRunning"));
  EXPECT_EQ(configured->enemyAnimator.Get(), configuredAnimator);
  EXPECT_TRUE(configuredAnimator->GetBool("IsRunning"));
  // None of these animators declares a parameter, so a missing IsRunning shows that no enemy ever
  // wrote to this one.
  EXPECT_FALSE(unusedAnimator->HasParameter("IsRunning"));
}

// A player that appears after the enemy's first frame is never noticed, even 1 m away. Code that
// spawns the player has to do so before the enemy starts.
TEST_F(ChasingEnemyTest, ThePlayerIsLookedUpOnlyOnce) {
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  Steps(1);
  AddPlayer({0.f, 0.f, 1.f});  // arrives after the enemy's first frame
  Steps(12);

  EXPECT_EQ(enemy.player.Get(), nullptr);
  EXPECT_FALSE(enemy.isAttacking);
  EXPECT_FLOAT_EQ(health->health, 100.f);
  EXPECT_FALSE(AnimatorOf(enemy).GetBool("IsRunning"));
  EXPECT_EQ(enemy.sceneObject().Position(), glm::vec3(0.f));
}

TEST_F(ChasingEnemyTest, PlayerWithoutHealthIsChasedButNeverStruck) {
  AddPlayer({0.f, 0.f, 1.f}, /*withHealth=*/false);
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  // Checks after each frame, since a strike that began and ended between two distant checks would
  // go unseen.
  for (int frame = 0; frame < 12; ++frame) {
    Steps(1);
    EXPECT_FALSE(blood->ActiveSelf());
    EXPECT_FALSE(enemy.isAttacking);
  }
  // Running means being within chase range, not moving: it stays true beside a player the enemy
  // cannot strike.
  EXPECT_TRUE(AnimatorOf(enemy).GetBool("IsRunning"));
  EXPECT_NE(AnimatorOf(enemy).CurrentState(), "Attack");
}

// The strike's timing does not depend on an animation: without a controller the damage still lands
// in frame 5 and the strike still ends in frame 9.
TEST_F(ChasingEnemyTest, StrikesWithoutAnyAnimationController) {
  AddPlayer({1.f, 0.f, 0.f});
  auto& o = e.CreateObject("Bare");
  auto* enemy = o.AddComponent<ChasingEnemy>();

  Steps(1);
  ASSERT_EQ(enemy->enemyAnimator.Get(), nullptr);
  EXPECT_TRUE(enemy->isAttacking);
  EXPECT_TRUE(blood->ActiveSelf());
  Steps(kDamageFrame - 1);
  EXPECT_FLOAT_EQ(health->health, 95.f);
  Steps(kEndFrame - kDamageFrame);
  EXPECT_FALSE(enemy->isAttacking);
  EXPECT_FALSE(blood->ActiveSelf());
}

TEST_F(ChasingEnemyTest, StrikesWithoutAMissionManager) {
  e.Destroy(&manager->sceneObject());
  // Lets the destruction finish before the enemy is created, so the enemy never sees the manager.
  Steps(1);
  ASSERT_EQ(MissionManager::instance.Get(), nullptr);

  AddPlayer({1.f, 0.f, 0.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  // The strike starts in the enemy's own first frame, one step later than usual, so the count
  // begins here and the damage comes in the fifth step.
  Steps(kDamageFrame);
  EXPECT_TRUE(enemy.isAttacking);
  EXPECT_FLOAT_EQ(health->health, 95.f);
  // The overlay is reached through the manager, so without one it stays hidden while the strike
  // goes on as normal.
  EXPECT_FALSE(blood->ActiveSelf());
}

// --- A strike cut short -------------------------------------------------------------------

struct CutShortCase {
  const char* name;
  std::function<void(engine::Engine&, ChasingEnemy&)> stop;
  std::function<void(engine::Engine&, ChasingEnemy&)> resume;  // empty: gone for good
};

class ChasingEnemyCutShort : public ChasingEnemyTest, public ::testing::WithParamInterface<CutShortCase> {};

// Stops the enemy in the middle of a wind-up and checks that the overlay, the attacking state and
// the pending damage are all gone. Where it can come back, it must begin a fresh strike.
TEST_P(ChasingEnemyCutShort, LeavesNoOverlayBehind) {
  AddPlayer({1.f, 0.f, 0.f});
  ChasingEnemy& enemy = AddEnemy({0.f, 0.f, 0.f});
  const engine::Ref<ChasingEnemy> alive(&enemy);  // a destroyed enemy must not be read
  // Frame 2 lies inside the wind-up: the overlay is up and the damage is not due until frame 5.
  Steps(2);
  ASSERT_TRUE(blood->ActiveSelf());

  GetParam().stop(e, enemy);
  Steps(1);
  EXPECT_FALSE(blood->ActiveSelf());
  if (alive) {
    EXPECT_FALSE(enemy.isAttacking);
    EXPECT_FALSE(AnimatorOf(enemy).GetBool("IsAttack"));
  }
  // Runs to frame 12, well past frame 5, so damage still pending from the old strike would have
  // landed.
  Steps(kEndFrame);
  EXPECT_FLOAT_EQ(health->health, 100.f) << "the wind-up was cut short";

  // An empty std::function tests false, so the destroyed enemy, whose reference is dead, is not
  // touched again.
  if (!GetParam().resume) return;
  GetParam().resume(e, enemy);
  Steps(1);
  EXPECT_TRUE(enemy.isAttacking) << "strikes again once back";
  EXPECT_TRUE(blood->ActiveSelf());
  // The full wind-up is served again after the return; none of the time from the interrupted
  // strike is carried over.
  Steps(kDamageFrame - 1);
  EXPECT_FLOAT_EQ(health->health, 95.f);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, ChasingEnemyCutShort,
    ::testing::Values(
        CutShortCase{"componentDisabled", [](engine::Engine&, ChasingEnemy& c) { c.SetEnabled(false); },
                     [](engine::Engine&, ChasingEnemy& c) { c.SetEnabled(true); }},
        CutShortCase{"objectHidden", [](engine::Engine&, ChasingEnemy& c) { c.sceneObject().SetActive(false); },
                     [](engine::Engine&, ChasingEnemy& c) { c.sceneObject().SetActive(true); }},
        CutShortCase{"objectDestroyed", [](engine::Engine& en, ChasingEnemy& c) { en.Destroy(&c.sceneObject()); },
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Scene registration ---------------------------------------------------------------------

class ChasingEnemySceneTest : public ::testing::Test {
 protected:
  // Copies the fixture's error text out even on success, so that an assertion can print it.
  bool Stage(const std::string& text, std::string& error) {
    const bool ok = scene.Stage(text);
    error = scene.error;
    return ok;
  }
  std::vector<std::string> Problems() const { return scene.Problems(); }
  TestEngine t{RegisterEnemyTypes};
  // The file name given here opens the expected problem messages, which start with "T.json". It
  // needs t, and staged needs it, so the order of these members matters.
  testing_support::SceneFixture scene{t.engine, "scenes/T.json"};
  engine::StagedScene& staged = scene.staged;
};

TEST_F(ChasingEnemySceneTest, FieldsLoadWithTheirDefaults) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"assets": {"clips": {"growl": {"length": 0.8}}}, "objects": [
      {"name": "Enemy", "components": [{"type": "ChasingEnemy", "attackDamage": 7, "chaseRange": 12.5,
                                        "attackSound": "growl"}]},
      {"name": "Plain", "components": [{"type": "ChasingEnemy"}]}]})",
                    error))
      << error;
  ASSERT_EQ(staged.objects.size(), 2u);
  auto* set = staged.objects[0]->GetComponent<ChasingEnemy>();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->attackDamage, 7);
  EXPECT_FLOAT_EQ(set->chaseRange, 12.5f);
  ASSERT_NE(set->attackSound, nullptr);
  EXPECT_FLOAT_EQ(set->attackSound->length, 0.8f);

  // The frame counts and the range table in the tests above rest on these defaults. With an
  // attackDelay other than 1, for example, the damage would no longer land in frame 5.
  auto* plain = staged.objects[1]->GetComponent<ChasingEnemy>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->attackDamage, 5);
  EXPECT_FLOAT_EQ(plain->attackRange, 2.f);
  EXPECT_FLOAT_EQ(plain->attackDelay, 1.f);
  EXPECT_FLOAT_EQ(plain->walkSpeed, 1.5f);
  EXPECT_FLOAT_EQ(plain->runSpeed, 3.5f);
  EXPECT_FLOAT_EQ(plain->chaseRange, 10.f);
  EXPECT_EQ(plain->enemyAnimator.Get(), nullptr);
  EXPECT_EQ(plain->attackSound, nullptr);
}

// A run-time field is not registered for loading, so a scene that sets it is rejected, with the
// field's name in the error.
TEST_F(ChasingEnemySceneTest, InternalStateIsNotSceneData) {
  std::string error;
  EXPECT_FALSE(Stage(R"({"objects": [{"name": "Enemy", "components": [{"type": "ChasingEnemy", "isAttacking": true}]}]})",
                     error));
  EXPECT_NE(error.find("isAttacking"), std::string::npos) << error;
}

// A missing controller is accepted. In the rigged enemy the Animator sits on a child, and
// IsRunning appears only in a transition, which counts as having the parameter.
TEST_F(ChasingEnemySceneTest, CheckAcceptsAnEnemyWithoutAnimationOrWithAFullController) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"objects": [
      {"name": "Bare", "components": [{"type": "ChasingEnemy"}]},
      {"name": "Rigged", "components": [{"type": "ChasingEnemy"}],
       "children": [{"name": "Model", "components": [{"type": "Animator",
           "states": [{"name": "Attack"}], "parameters": [{"name": "IsAttack"}],
           "transitions": [{"parameter": "IsRunning", "state": "Attack"}]}]}]}]})",
                    error))
      << error;
  EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(ChasingEnemySceneTest, CheckNamesWhatTheControllerLacks) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"objects": [
      {"name": "Rig", "components": [{"type": "Animator", "parameters": [{"name": "IsRunning"}]}]},
      {"name": "Enemy", "components": [{"type": "ChasingEnemy", "enemyAnimator": {"ref": "Rig"}}]}]})",
                    error))
      << error;
  // The message names the object that holds the controller, not just the enemy. IsRunning is
  // declared and so is not reported, and comparing the whole list makes an extra problem fail the
  // test.
  const std::vector<std::string> expected = {
      "T.json: Enemy: ChasingEnemy: the animation controller on 'Rig' has no parameter 'IsAttack'",
      "T.json: Enemy: ChasingEnemy: the animation controller on 'Rig' has no state 'Attack'",
  };
  EXPECT_EQ(Problems(), expected);
}

// Negative numbers load without an error and are reported by the check afterwards, one message for
// each setting.
TEST_F(ChasingEnemySceneTest, CheckReportsNegativeSettings) {
  std::string error;
  ASSERT_TRUE(Stage(R"({"objects": [{"name": "Enemy", "components": [
      {"type": "ChasingEnemy", "attackDamage": -5, "runSpeed": -1}]}]})",
                    error))
      << error;
  const std::vector<std::string> expected = {
      "T.json: Enemy: ChasingEnemy: attackDamage must not be negative, found -5",
      "T.json: Enemy: ChasingEnemy: runSpeed must not be negative, found -1",
  };
  EXPECT_EQ(Problems(), expected);
}

}  // namespace
