// What the player hears of the monsters: a heartbeat that is silent while they are far and
// quickens as one closes in (faster still while it runs), footfalls that follow its speed, a
// growl when it starts to chase; all on scaled time, and none of it changes what the enemy
// does.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/GameTypes.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/ChasingEnemy.h"
#include "game/hazards/EnemySounds.h"
#include "game/hazards/Heartbeat.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "support/TestEngine.h"

namespace {

using testing_support::kFrame;
using testing_support::TestEngine;

std::shared_ptr<engine::AudioClip> Clip(const char* name) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->length = 1000.f;  // every voice started stays to be counted
  return c;
}

int Played(const engine::AudioSource& s, const std::shared_ptr<engine::AudioClip>& clip) {
  int n = 0;
  for (const auto& v : s.Voices()) n += v.clip == clip ? 1 : 0;
  return n;
}

// A walkable floor, the player at the origin with a heartbeat, and enemies with their sounds
// (or, for comparison, the same without any cue).
struct Rig {
  explicit Rig(bool withCues = true) : withCues_(withCues) {
    auto& floor = t.engine.CreateObject("Floor");
    floor.SetPosition({0.f, -0.1f, 0.f});
    floor.SetLocalScale({60.f, 0.2f, 60.f});
    auto* box = floor.AddComponent<engine::BoxCollider>();
    box->isStatic = true;
    box->navArea = "walkable";
    t.engine.navigation().RebuildFromScene();

    player = &t.engine.CreateObject("Player");
    player->SetTag("Player");
    health = player->AddComponent<PlayerHealth>();
    if (withCues_) {
      playerSource = player->AddComponent<engine::AudioSource>();
      heart = player->AddComponent<Heartbeat>();
      heart->beatSound = beat;
    }
  }

  ChasingEnemy* AddEnemy(glm::vec3 at, float chaseRange) {
    auto& o = t.engine.CreateObject("Monster");
    o.SetPosition(at);
    auto* e = o.AddComponent<ChasingEnemy>();
    e->chaseRange = chaseRange;
    enemySource = o.AddComponent<engine::AudioSource>();
    if (withCues_) {
      sounds = o.AddComponent<EnemySounds>();
      sounds->footstepSound = step;
      sounds->chaseSound = growl;
      sounds->lurkInterval = 0.f;
    }
    return e;
  }

  // Beats heard over `seconds` standing `metres` from the enemy, and the rate at the end.
  std::pair<int, float> Listen(engine::SceneObject& enemy, float metres, float seconds) {
    enemy.SetPosition({metres, 0.f, 0.f});
    const int before = heart->Beats();
    t.Steps(static_cast<int>(seconds * 60.f));
    return {heart->Beats() - before, heart->Rate()};
  }

  bool withCues_;
  TestEngine t{RegisterGameTypes};
  std::shared_ptr<engine::AudioClip> beat = Clip("heartbeat"), step = Clip("stomp"), growl = Clip("growl");
  engine::SceneObject* player = nullptr;
  PlayerHealth* health = nullptr;
  engine::AudioSource* playerSource = nullptr;
  engine::AudioSource* enemySource = nullptr;
  Heartbeat* heart = nullptr;
  EnemySounds* sounds = nullptr;
};

class EnemyCues : public ::testing::Test, public Rig {};

TEST_F(EnemyCues, TheHeartbeatQuickensAsTheMonsterClosesIn) {
  // A monster that never chases, moved closer step by step: only the distance changes.
  ChasingEnemy* e = AddEnemy({30.f, 0.f, 0.f}, 0.f);
  t.Steps(1);
  const auto [farBeats, farRate] = Listen(e->sceneObject(), 20.f, 3.f);
  EXPECT_EQ(farBeats, 0) << "a monster beyond hearing range leaves the heart alone";
  EXPECT_EQ(farRate, 0.f);
  float lastRate = 0.f;
  int lastBeats = 0;
  for (float metres : {14.f, 10.f, 6.f, 3.f}) {
    const auto [beats, rate] = Listen(e->sceneObject(), metres, 3.f);
    EXPECT_GT(rate, lastRate) << "at " << metres << " m";
    EXPECT_GE(beats, lastBeats) << "at " << metres << " m";
    lastRate = rate;
    lastBeats = beats;
  }
  EXPECT_GE(lastRate, 140.f) << "a monster upon the player: the heart races";
  EXPECT_EQ(Played(*playerSource, beat), heart->Beats()) << "every beat is heard";
}

TEST_F(EnemyCues, TheHeartBeatsFasterWhileTheMonsterRuns) {
  ChasingEnemy* e = AddEnemy({10.f, 0.f, 0.f}, 30.f);
  t.Steps(20);
  ASSERT_GT(glm::length(e->agent->Velocity()), 1.f) << "the monster should be running at the player";
  const float standingRate = heart->calmRate + (heart->panicRate - heart->calmRate) * heart->Closeness();
  EXPECT_GT(heart->Rate(), standingRate + 5.f);
}

TEST_F(EnemyCues, APausedGameAndAHiddenMonsterAreSilent) {
  ChasingEnemy* e = AddEnemy({4.f, 0.f, 0.f}, 0.f);
  t.Steps(30);
  ASSERT_GT(heart->Beats(), 0);
  t.engine.time().SetTimeScale(0.f);
  const int paused = heart->Beats();
  t.Steps(120);
  EXPECT_EQ(heart->Beats(), paused) << "no beat while paused";
  t.engine.time().SetTimeScale(1.f);
  e->sceneObject().SetActive(false);  // another mode's monster
  t.Steps(120);
  EXPECT_EQ(heart->Rate(), 0.f);
  EXPECT_EQ(heart->Beats(), paused);
}

TEST_F(EnemyCues, FootfallsFollowTheMonstersSpeed) {
  ChasingEnemy* e = AddEnemy({25.f, 0.f, 0.f}, 0.f);
  t.Steps(60);
  EXPECT_EQ(sounds->Footfalls(), 0) << "a monster that stands makes no footfall";
  e->runSpeed = 1.5f;
  e->chaseRange = 100.f;
  t.Steps(120);
  const int slow = sounds->Footfalls();
  EXPECT_GT(slow, 0);
  e->runSpeed = 3.5f;
  const int before = sounds->Footfalls();
  t.Steps(120);
  const int fast = sounds->Footfalls() - before;
  EXPECT_GT(fast, slow) << "running, it is heard more often";
  EXPECT_EQ(Played(*enemySource, step), sounds->Footfalls());
  // Louder when running: the last footfall's volume is above the first one's.
  float first = -1.f, last = -1.f;
  for (const auto& v : enemySource->Voices())
    if (v.clip == step) (first < 0.f ? first : last) = v.volume;
  EXPECT_GT(last, first);
}

TEST_F(EnemyCues, AGrowlWhenTheChaseStartsAndNotAgainWhileItLasts) {
  ChasingEnemy* e = AddEnemy({12.f, 0.f, 0.f}, 8.f);
  t.Steps(30);
  EXPECT_EQ(sounds->Growls(), 0);
  EXPECT_FALSE(sounds->Chasing());
  player->SetPosition({6.f, 0.f, 0.f});  // within chase range
  t.Steps(1);
  EXPECT_TRUE(sounds->Chasing());
  EXPECT_EQ(Played(*enemySource, growl), 1);
  t.Steps(120);
  EXPECT_EQ(sounds->Growls(), 1) << "one growl per chase";
  player->SetPosition({-40.f, 0.f, 0.f});
  t.Steps(1);
  player->SetPosition(e->sceneObject().Position() + glm::vec3(-3.f, 0.f, 0.f));
  t.Steps(1);
  EXPECT_EQ(sounds->Growls(), 1) << "a chase that starts again at once waits for the cool-down";
  player->SetPosition({-40.f, 0.f, 0.f});
  t.Steps(6 * 60);
  player->SetPosition(e->sceneObject().Position() + glm::vec3(-3.f, 0.f, 0.f));
  t.Steps(1);
  EXPECT_EQ(sounds->Growls(), 2);
}

TEST_F(EnemyCues, ALurkingMonsterGrowlsNowAndThen) {
  ChasingEnemy* e = AddEnemy({12.f, 0.f, 0.f}, 8.f);
  sounds->lurkInterval = 4.f;
  t.Steps(9 * 60);
  EXPECT_EQ(sounds->Growls(), 2);
  EXPECT_FALSE(sounds->Chasing());
  for (const auto& v : enemySource->Voices())
    if (v.clip == growl) {
      EXPECT_FLOAT_EQ(v.volume, sounds->lurkVolume);
    }
  (void)e;
}

// Ten seconds of a chase: where the monster was and the player's health, frame by frame.
std::vector<glm::vec4> Chase(Rig& rig, ChasingEnemy* e) {
  std::vector<glm::vec4> frames;
  for (int i = 0; i < 600; ++i) {
    rig.t.Steps(1);
    frames.emplace_back(e->sceneObject().Position(), rig.health->health);
  }
  return frames;
}

TEST_F(EnemyCues, TheCuesChangeNothingTheMonsterDoes) {
  Rig bare(false);
  ChasingEnemy* heard = AddEnemy({9.f, 0.f, 2.f}, 10.f);
  ChasingEnemy* silent = bare.AddEnemy({9.f, 0.f, 2.f}, 10.f);
  const auto heardChase = Chase(*this, heard);
  const auto silentChase = Chase(bare, silent);
  ASSERT_GT(sounds->Footfalls(), 0);
  ASSERT_LT(health->health, 100.f) << "the monster should have struck";
  EXPECT_EQ(heardChase, silentChase);
}

}  // namespace
