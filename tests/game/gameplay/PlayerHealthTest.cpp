// Player hit points and death: the health log line, death at 0 and below, death again on
// every further hit, and what death shows with and without a mission manager.
#include "game/gameplay/PlayerHealth.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MissionScene.h"

using gameplay_test::MissionScene;

namespace {

// Without `health` the player starts with what the component gives it.
PlayerHealth* AddPlayer(engine::Engine& e, std::optional<float> health = std::nullopt) {
  engine::SceneObject& body = e.CreateObject("Player");
  body.SetTag("Player");
  auto* h = body.AddComponent<PlayerHealth>();
  // Written after the component exists, so it replaces the default, which the tests below show to
  // be 100.
  if (health) h->health = *health;
  return h;
}

struct DamageCase {
  const char* name;
  float health;
  std::vector<float> hits;
  std::vector<std::string> healthLines;  // one "Player Health: " line per hit
  int deaths;
};

class PlayerHealthDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PlayerHealthDamage, LogsTheNewHealthAndDiesAtZeroOrBelow) {
  const DamageCase& c = GetParam();
  MissionScene m({{"Key"}});
  m.Begin();
  PlayerHealth* player = AddPlayer(m.t.engine, c.health);
  // No frame runs between or after the hits, so the log line, sound and panel must all come from
  // within `TakeDamage`.
  for (float hit : c.hits) player->TakeDamage(hit);
  std::vector<std::string> lines;
  // `rfind` with position 0 tests for a prefix. This leaves out the "Player Died!" lines, so one
  // line per hit remains, in order.
  for (const auto& entry : m.t.log->Entries())
    if (entry.message.rfind("Player Health: ", 0) == 0) lines.push_back(entry.message);
  EXPECT_EQ(lines, c.healthLines);
  EXPECT_EQ(m.t.log->Count("Player Died!"), c.deaths);
  EXPECT_EQ(m.Played(m.sounds.die), c.deaths);
  EXPECT_EQ(m.s.failPanel->ActiveSelf(), c.deaths > 0);
}

// The lines follow the health from hit to hit: "EveryHitAfterDeathDiesAgain" goes 5 - 5 = 0, 0 - 5
// = -5, -5 - 1 = -6, and as all three results are at or below 0 it counts three deaths. A new case
// needs one line per hit and a unique name.
INSTANTIATE_TEST_SUITE_P(
    Hits, PlayerHealthDamage,
    ::testing::Values(
        DamageCase{"OneHit", 100.f, {5.f}, {"Player Health: 95"}, 0},
        DamageCase{"FractionalHealth", 100.f, {7.5f}, {"Player Health: 92.5"}, 0},
        DamageCase{"ExactlyZeroKills", 100.f, {100.f}, {"Player Health: 0"}, 1},
        DamageCase{"JustAboveZeroLives", 1.f, {0.75f}, {"Player Health: 0.25"}, 0},
        DamageCase{"OverkillGoesNegative", 10.f, {25.f}, {"Player Health: -15"}, 1},
        // The value is written in plain decimals, never in an exponent form.
        DamageCase{"TinyHealthInDecimals", 0.0001f, {0.f}, {"Player Health: 0.0001"}, 0},
        DamageCase{"LargeHealthInDecimals", 20000000.f, {0.f}, {"Player Health: 20000000"}, 0},
        DamageCase{"LargeOverkillInDecimals", 0.f, {1e9f}, {"Player Health: -1000000000"}, 1},
        DamageCase{"EveryHitAfterDeathDiesAgain", 5.f, {5.f, 5.f, 1.f}, {"Player Health: 0", "Player Health: -5",
                                                                       "Player Health: -6"}, 3},
        DamageCase{"ZeroDamageWhileDeadDiesAgain", 0.f, {0.f}, {"Player Health: 0"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerHealth, TwentiethStrikeOfFiveKillsAtFullHealth) {
  MissionScene m({{"Key"}});
  m.Begin();
  PlayerHealth* player = AddPlayer(m.t.engine);
  // Nineteen hits take 95 of the default 100 and leave 5, so the next one lands exactly on 0.
  for (int i = 0; i < 19; ++i) player->TakeDamage(5.f);
  EXPECT_FLOAT_EQ(player->health, 5.f);
  EXPECT_FALSE(m.t.log->Contains("Player Died!"));
  player->TakeDamage(5.f);
  EXPECT_TRUE(m.t.log->Contains("Player Health: 0"));
  EXPECT_EQ(m.t.log->Count("Player Died!"), 1);
}

TEST(PlayerHealth, DeathShowsTheFailPanelAgainAfterItWasHidden) {
  MissionScene m({{"Key"}});
  m.Begin();
  PlayerHealth* player = AddPlayer(m.t.engine, 5.f);
  player->TakeDamage(5.f);
  ASSERT_TRUE(m.s.failPanel->ActiveSelf());
  m.s.failPanel->SetActive(false);
  // Health is already 0 here and drops to -5, which counts as a new death: the panel returns and
  // the sound starts a second time.
  player->TakeDamage(5.f);
  EXPECT_TRUE(m.s.failPanel->ActiveSelf());
  EXPECT_EQ(m.Played(m.sounds.die), 2);
}

TEST(PlayerHealth, DeathLeavesTimeAndTheLevelRunning) {
  MissionScene m({{"Key"}});
  m.Begin();
  PlayerHealth* player = AddPlayer(m.t.engine, 1.f);
  player->TakeDamage(1.f);
  EXPECT_FLOAT_EQ(m.t.engine.time().timeScale(), 1.f);
  EXPECT_FALSE(m.s.pausePanel->ActiveSelf());
  EXPECT_FALSE(m.s.loadingPanel->ActiveSelf());
  // Ten frames give a directly requested load time to appear. A load through the bar would take
  // far longer, and the loading panel check above covers that.
  m.t.Steps(10);
  EXPECT_FALSE(m.t.engine.scenes().HasPendingLoad());
}

TEST(PlayerHealth, WithoutAMissionManagerDeathOnlyLogs) {
  // A bare engine without the mission scene. `MissionManager::instance` is static, so the test
  // also relies on managers of earlier tests being gone.
  testing_support::TestEngine t{RegisterGameplayTypes};
  PlayerHealth* player = AddPlayer(t.engine, 5.f);
  player->TakeDamage(10.f);
  EXPECT_TRUE(t.log->Contains("Player Health: -5"));
  EXPECT_EQ(t.log->Count("Player Died!"), 1);
}

TEST(PlayerHealth, MissingAudioSourceOrDieSoundSkipsOnlyTheSound) {
  MissionScene m({{"Key"}});
  m.Begin();
  PlayerHealth* player = AddPlayer(m.t.engine, 1.f);
  m.s.manager->dieSound = nullptr;
  player->TakeDamage(1.f);
  EXPECT_TRUE(m.s.failPanel->ActiveSelf());
  EXPECT_EQ(m.s.audio->OneShotCount(), 0u);
  // Put back so that the second half tests the absent source alone; the player, now at 0, dies
  // again at -1.
  m.s.manager->dieSound = m.sounds.die;
  m.s.manager->audioSource = nullptr;
  player->TakeDamage(1.f);
  // `m.s.audio` still points at the component, since the manager's link alone was cleared, so the
  // count can be read.
  EXPECT_EQ(m.s.audio->OneShotCount(), 0u);
  EXPECT_EQ(m.t.log->Count("Player Died!"), 2);
}

TEST(PlayerHealth, DamageByNameThroughTheRegistry) {
  MissionScene m({{"Key"}});
  m.Begin();
  PlayerHealth* player = AddPlayer(m.t.engine);
  ASSERT_TRUE(engine::CallOperation(*player, "TakeDamage", 30.f));
  EXPECT_FLOAT_EQ(player->health, 70.f);
}

}  // namespace
