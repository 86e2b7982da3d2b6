// Frame cost of the moving hazards, on the shipped Gameplay level and on a bare floor.
//
// The stress keeps every hazard on its costly path for the whole timed run: chasing enemies
// start out of attack range (and far from the player) and plan paths on the navigation mesh
// after a player who walks a fixed route, so their goal keeps moving; rats have loot more
// than a run's walk away, so they walk all run long instead of finishing their errand and
// leaving the scene. The level is timed as shipped, with the player walking only, with the
// stress and the player standing, and with the stress and the player walking (the stress
// case). Each iteration builds its scene (untimed), then times a fixed run of frames; the
// cases run in alternate rounds and the summary gives their medians per frame.
// HV_BENCH_SCENE=path/to/Scene.json times another level file.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "RoundsReporter.h"
#include "game/GameTypes.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/ChasingEnemy.h"
#include "game/hazards/Rat.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NavMesh.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneLoader.h"
#include "platform/fpkit/FirstPersonController.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerRun = 600;  // ten seconds of game time
constexpr float kRunSeconds = kFramesPerRun * kFrame;
// Every run rebuilds its scene untimed; a few ten-second runs per round, in alternate rounds.
constexpr int kRounds = 5;
constexpr int kRunsPerRound = 3;
constexpr int kStressRats = 100;
constexpr int kStressEnemies = 10;
// Past every distance in the level: the enemies chase from wherever they start.
constexpr float kStressChaseRange = 100.f;
// How far a stress rat's loot lies: more than a run's walk at the rat's speed, plus its reach.
constexpr float kLootDistance = 40.f;
constexpr float kFloorSize = 50.f;
constexpr float kPlayerCircle = 6.f;
constexpr float kCircleWalkSpeed = 3.f;  // the bare floor's player: half a radian a second
// The shipped level's frame with the player walking, in microseconds: the headless game's
// speed goal (an autopilot run of the level at a thousand times real time or more).
constexpr double kWalkingFrameTarget = 16.0;

engine::EngineConfig BenchConfig() {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.modules.push_back(RegisterGameTypes);
  return cfg;
}

/// A closed walk the player repeats: points joined by straight legs, walked at a fixed speed.
class Route {
 public:
  explicit Route(std::vector<glm::vec3> points) : points_(std::move(points)) {
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) length_ += glm::distance(points_[i], points_[i + 1]);
  }
  [[nodiscard]] bool Empty() const { return points_.size() < 2 || length_ <= 0.f; }
  [[nodiscard]] glm::vec3 At(float distance) const {
    float d = std::fmod(distance, length_);
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
      const float leg = glm::distance(points_[i], points_[i + 1]);
      if (d <= leg && leg > 0.f) return points_[i] + (points_[i + 1] - points_[i]) * (d / leg);
      d -= leg;
    }
    return points_.back();
  }

 private:
  std::vector<glm::vec3> points_;
  float length_ = 0.f;
};

/// Where the stress puts its hazards, and the walk the player takes.
struct StressLayout {
  std::vector<glm::vec3> enemySpots;
  glm::vec3 ratsAt{0.f};        // the middle of the rats' line
  glm::vec3 lootDirection{0.f};  // from the rats towards their loot, horizontal, unit length
  Route route{{}};
  float walkSpeed = 0.f;
};

/// The hazards the stress added, where they started, and what became of them.
struct StressHazards {
  struct Mover {
    engine::Ref<engine::SceneObject> object;
    glm::vec3 start{0.f};
  };
  std::vector<Mover> enemies, rats;

  /// @brief Empty when every hazard starts on its costly path; else what is wrong.
  [[nodiscard]] std::string CheckStart(engine::Engine& e, const engine::SceneObject& player) const {
    const auto picks = e.FindObjectsWithTag("pick");
    for (const Mover& m : enemies)
      if (glm::distance(m.start, player.Position()) <= m.object->GetComponent<ChasingEnemy>()->attackRange)
        return "an enemy starts within attack range";
    for (const Mover& m : rats) {
      const Rat* rat = m.object->GetComponent<Rat>();
      float nearest = std::numeric_limits<float>::max();
      for (const engine::SceneObject* p : picks) nearest = std::min(nearest, glm::distance(p->Position(), m.start));
      if (nearest <= rat->moveSpeed * kRunSeconds + rat->pickupDistance) return "a rat can reach loot within the run";
    }
    return {};
  }
  /// @brief Enemies that got more than a metre from where they started.
  [[nodiscard]] int EnemiesThatMoved() const {
    return static_cast<int>(std::count_if(enemies.begin(), enemies.end(), [](const Mover& m) {
      return m.object && glm::distance(m.object->Position(), m.start) > 1.f;
    }));
  }
  /// @brief Rats still in the scene that walked most of the run.
  [[nodiscard]] int RatsStillWalking() const {
    return static_cast<int>(std::count_if(rats.begin(), rats.end(), [](const Mover& m) {
      return m.object && glm::distance(m.object->Position(), m.start) >
                             0.9f * m.object->GetComponent<Rat>()->moveSpeed * kRunSeconds;
    }));
  }
};

void AddEnemies(engine::Engine& e, const std::vector<glm::vec3>& spots, int count, StressHazards& out) {
  for (int i = 0; i < count; ++i) {
    auto& o = e.CreateObject(fmt::format("StressEnemy{}", i));
    const glm::vec3 at = spots[static_cast<std::size_t>(i) % spots.size()];
    o.SetPosition(e.navigation().Mesh().ClosestPoint(at).value_or(at));
    auto* animator = o.AddComponent<engine::Animator>();
    animator->states = {{ChasingEnemy::kAttackState}};
    o.AddComponent<ChasingEnemy>()->chaseRange = kStressChaseRange;
    out.enemies.push_back({&o, o.Position()});
  }
}

// Rats on a line across `lootDirection`, each with its loot kLootDistance further on.
void AddRats(engine::Engine& e, const StressLayout& layout, int count, StressHazards& out) {
  const glm::vec3 across = glm::normalize(glm::cross(layout.lootDirection, glm::vec3(0.f, 1.f, 0.f)));
  for (int i = 0; i < count; ++i) {
    const float offset = (static_cast<float>(i) / static_cast<float>(std::max(count - 1, 1)) - 0.5f) * 16.f;
    const glm::vec3 at = layout.ratsAt + across * offset;
    auto& loot = e.CreateObject(fmt::format("StressLoot{}", i));
    loot.SetTag("pick");
    loot.SetPosition(at + layout.lootDirection * kLootDistance);
    auto& home = e.CreateObject(fmt::format("StressRatHome{}", i));
    home.SetPosition(at);
    auto& o = e.CreateObject(fmt::format("StressRat{}", i));
    o.SetPosition(at);
    o.AddComponent<Rat>()->homePoint = &home;
    out.rats.push_back({&o, at});
  }
}

/// @brief Adds the stress; false (the benchmark skipped, saying why) when it would not stress.
bool AddStress(benchmark::State& state, engine::Engine& e, const engine::SceneObject& player,
               const StressLayout& layout, StressHazards& out) {
  AddEnemies(e, layout.enemySpots, kStressEnemies, out);
  AddRats(e, layout, kStressRats, out);
  if (const std::string fault = out.CheckStart(e, player); !fault.empty()) {
    state.SkipWithError(fault.c_str());
    return false;
  }
  return true;
}

// After a timed run: what the stress did, so a figure that stopped stressing shows it.
void CountStress(benchmark::State& state, const StressHazards& hazards) {
  state.counters["enemiesMoved"] = hazards.EnemiesThatMoved();
  state.counters["ratsWalking"] = hazards.RatsStillWalking();
}

void Walk(engine::SceneObject* player, const StressLayout& layout, int frame) {
  if (player && !layout.route.Empty())
    player->SetPosition(layout.route.At(layout.walkSpeed * kFrame * static_cast<float>(frame)));
}

// --- The shipped level ---

// Rooms of the west wing, joined through their doorways by the mesh: the route runs through
// four rooms and twice through the corridor between them.
const glm::vec3 kRouteRooms[] = {{4.f, 0.f, -4.6f}, {12.f, 0.f, -4.6f}, {10.f, 0.f, 0.f}, {12.f, 0.f, 4.6f},
                                 {4.f, 0.f, 4.6f},  {6.f, 0.f, 0.f}};
// One enemy per room, all across the house.
const glm::vec3 kEnemyRooms[] = {{4.f, 0.f, 4.6f},  {12.f, 0.f, 4.6f},  {20.f, 0.f, 4.6f}, {28.f, 0.f, 4.6f},
                                 {36.f, 0.f, 4.6f}, {12.f, 0.f, -4.6f}, {24.f, 0.f, -4.6f}, {36.f, 0.f, -4.6f},
                                 {26.f, 0.f, 0.f},  {43.f, 0.f, 0.f}};

// The player's route on the level's mesh, from where it stands through kRouteRooms and back.
Route LevelRoute(const engine::NavMesh& mesh, const glm::vec3& start) {
  std::vector<glm::vec3> stops{start};
  stops.insert(stops.end(), std::begin(kRouteRooms), std::end(kRouteRooms));
  stops.push_back(start);
  std::vector<glm::vec3> points;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    std::vector<glm::vec3> corners;
    bool complete = false;
    if (!mesh.FindPath(stops[i], stops[i + 1], corners, &complete) || !complete) return Route({});
    points.insert(points.end(), corners.begin() + (points.empty() ? 0 : 1), corners.end());
  }
  return Route(std::move(points));
}

StressLayout LevelLayout(engine::Engine& e, const engine::SceneObject& player) {
  StressLayout layout;
  layout.enemySpots.assign(std::begin(kEnemyRooms), std::end(kEnemyRooms));
  layout.route = LevelRoute(e.navigation().Mesh(), player.Position());
  const auto* controller = player.GetComponent<engine::FirstPersonController>();
  layout.walkSpeed = controller ? controller->walkSpeed : kCircleWalkSpeed;
  // West of the house, away from every pick of the level: rats walk straight, through walls,
  // so where they stand costs nothing extra; out here the nearest loot is their own.
  float west = 0.f;
  for (const engine::SceneObject* p : e.FindObjectsWithTag("pick")) west = std::min(west, p->Position().x);
  layout.ratsAt = {west - kLootDistance - 10.f, 0.f, 0.f};
  layout.lootDirection = {-1.f, 0.f, 0.f};
  return layout;
}

enum LevelCase { kShipped, kWalking, kStressStill, kStressWalking };

void BM_LevelFrames(benchmark::State& state, std::string path, LevelCase which) {
  const bool stress = which == kStressStill || which == kStressWalking;
  const bool walking = which == kWalking || which == kStressWalking;
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>(BenchConfig());
    engine::StagedScene staged;
    std::string error;
    if (!engine::StageSceneFile(*e, path, staged, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    e->AttachStaged(std::move(staged));
    e->navigation().RebuildFromScene();
    engine::SceneObject* player = e->FindWithTag("Player");
    if (!player) {
      state.SkipWithError("the level has no player");
      break;
    }
    const StressLayout layout = LevelLayout(*e, *player);
    if (walking && layout.route.Empty()) {
      state.SkipWithError("no route for the player on the level's mesh");
      break;
    }
    StressHazards hazards;
    if (stress) {
      // Struck all run long but never dead: a dead player would stop the costly chase.
      if (auto* health = player->GetComponent<PlayerHealth>()) health->health = 1e9f;
      if (!AddStress(state, *e, *player, layout, hazards)) break;
    }
    state.ResumeTiming();
    for (int f = 0; f < kFramesPerRun; ++f) {
      if (walking) Walk(player, layout, f);
      e->Step(kFrame);
    }
    state.PauseTiming();
    if (stress) CountStress(state, hazards);
    e.reset();
    state.ResumeTiming();
  }
}

// --- A bare floor: the hazards alone ---

void BM_FloorFrames(benchmark::State& state, bool stress) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>(BenchConfig());
    auto& floor = e->CreateObject("Floor");
    floor.SetPosition({0.f, -0.1f, 0.f});
    floor.SetLocalScale({kFloorSize, 0.2f, kFloorSize});
    auto* box = floor.AddComponent<engine::BoxCollider>();
    box->isStatic = true;
    box->navArea = "walkable";
    auto* manager = e->CreateObject("Managers").AddComponent<MissionManager>();
    auto& blood = e->CreateObject("BloodPanel");
    blood.SetActive(false);
    manager->bloodPanel = &blood;
    auto& player = e->CreateObject("Player");
    player.SetTag("Player");
    player.AddComponent<PlayerHealth>()->health = 1e9f;
    e->navigation().RebuildFromScene();
    if (!e->navigation().Mesh().IsBuilt()) {
      state.SkipWithError("the navigation mesh was not built");
      break;
    }
    StressLayout layout;
    std::vector<glm::vec3> circle;
    for (int i = 0; i <= 64; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 64.f;
      circle.push_back({kPlayerCircle * std::cos(a), 0.f, kPlayerCircle * std::sin(a)});
    }
    layout.route = Route(std::move(circle));
    layout.walkSpeed = kCircleWalkSpeed;
    player.SetPosition(layout.route.At(0.f));
    for (int i = 0; i < kStressEnemies; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(kStressEnemies);
      layout.enemySpots.push_back({18.f * std::cos(a), 0.f, 18.f * std::sin(a)});
    }
    layout.ratsAt = {-kFloorSize * 0.4f, 0.f, 0.f};
    layout.lootDirection = {-1.f, 0.f, 0.f};
    StressHazards hazards;
    if (stress && !AddStress(state, *e, player, layout, hazards)) break;
    state.ResumeTiming();
    for (int f = 0; f < kFramesPerRun; ++f) {
      Walk(&player, layout, f);
      e->Step(kFrame);
    }
    state.PauseTiming();
    if (stress) CountStress(state, hazards);
    e.reset();
    state.ResumeTiming();
  }
}

struct Case {
  const char* name;
  const char* what;
};
const Case kLevelCases[] = {{"Level/asShipped", "as shipped, nobody at the controls"},
                            {"Level/walking", "the player walking its route"},
                            {"Level/stressStanding", "with the stress, the player standing"},
                            {"Level/stressWalking", "with the stress, the player walking"}};
const Case kFloorCases[] = {{"Floor/walking", "the player walking a circle"},
                            {"Floor/stressWalking", "with the stress, the player walking a circle"}};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* scene = std::getenv("HV_BENCH_SCENE");
  const std::string level = scene && *scene ? std::string(scene) : std::string(HV_DEFAULT_ASSETS_DIR) + "/scenes/Gameplay.json";
  for (int round = 1; round <= kRounds; ++round) {
    for (int c = kShipped; c <= kStressWalking; ++c)
      benchmark::RegisterBenchmark(bench::RoundName(kLevelCases[c].name, round).c_str(), BM_LevelFrames, level,
                                   static_cast<LevelCase>(c))
          ->Iterations(kRunsPerRound)
          ->Unit(benchmark::kMillisecond);
    // The same hazards on a bare floor: the cost of the hazards alone.
    for (int c = 0; c < 2; ++c)
      benchmark::RegisterBenchmark(bench::RoundName(kFloorCases[c].name, round).c_str(), BM_FloorFrames, c == 1)
          ->Iterations(kRunsPerRound)
          ->Unit(benchmark::kMillisecond);
  }
  bench::RoundsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // Medians of the rounds, in the runs' unit (ms a run), as microseconds a frame.
  const auto perFrame = [&](const Case& c) -> std::optional<double> {
    const auto ms = reporter.Median(c.name);
    return ms ? std::optional<double>(*ms * 1e3 / kFramesPerRun) : std::nullopt;
  };
  const auto print = [&](const Case& c) {
    if (const auto us = perFrame(c)) std::printf("  %-46s %8.1f us\n", c.what, *us);
  };
  std::printf("\nper frame, medians of %d alternate rounds of %d runs of %d frames\n", kRounds, kRunsPerRound,
              kFramesPerRun);
  std::printf("%s:\n", level.c_str());
  for (const Case& c : kLevelCases) print(c);
  if (const auto walking = perFrame(kLevelCases[kWalking]))
    std::printf("  the walking frame: %.1f us (target: at most %.0f us)\n", *walking, kWalkingFrameTarget);
  const auto still = perFrame(kLevelCases[kStressStill]);
  const auto walks = perFrame(kLevelCases[kStressWalking]);
  if (still && walks && *still > 0)
    std::printf("  the walking player makes the stressed frame %.0f %% dearer\n", 100.0 * (*walks / *still - 1.0));
  std::printf("a bare floor (the hazards alone):\n");
  for (const Case& c : kFloorCases) print(c);
  benchmark::Shutdown();
  return 0;
}
