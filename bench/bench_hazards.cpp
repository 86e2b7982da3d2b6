// Frame cost of the moving hazards: 100 rats stealing "pick" objects and 10 chasing enemies
// on a navigation mesh running after a player who walks in a circle. Each iteration builds
// the scene (untimed) and then times a fixed run of frames, so rats that finish their errand
// do not empty the scene. The shipped Gameplay level is timed as it is and with the same
// hazards added around its player; HV_BENCH_SCENE=path/to/Scene.json times another file.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "BuildConfig.h"
#include "game/GameTypes.h"
#include "game/gameplay/MissionManager.h"
#include "game/gameplay/PlayerHealth.h"
#include "game/hazards/ChasingEnemy.h"
#include "game/hazards/Rat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneLoader.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerRun = 600;  // ten seconds of game time
constexpr float kFloorSize = 50.f;
constexpr float kPlayerCircle = 6.f;

engine::EngineConfig BenchConfig() {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.modules.push_back(RegisterGameTypes);
  return cfg;
}

// Spreads i of n over a square of the given half size, the same way every run.
glm::vec3 Spot(int i, int n, float half) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  const float step = 2.f * half / static_cast<float>(side);
  return {-half + step * (0.5f + static_cast<float>(i % side)), 0.f, -half + step * (0.5f + static_cast<float>(i / side))};
}

struct BuiltScene {
  engine::SceneObject* player = nullptr;
};

BuiltScene BuildHazardScene(engine::Engine& e, int rats, int enemies) {
  BuiltScene scene;
  auto& floor = e.CreateObject("Floor");
  floor.SetPosition({0.f, -0.1f, 0.f});
  floor.SetLocalScale({kFloorSize, 0.2f, kFloorSize});
  auto* box = floor.AddComponent<engine::BoxCollider>();
  box->isStatic = true;
  box->navArea = "walkable";

  auto& managers = e.CreateObject("Managers");
  auto* manager = managers.AddComponent<MissionManager>();
  auto& blood = e.CreateObject("BloodPanel");
  blood.SetActive(false);
  manager->bloodPanel = &blood;

  auto& player = e.CreateObject("Player");
  player.SetTag("Player");
  player.SetPosition({kPlayerCircle, 0.f, 0.f});
  player.AddComponent<PlayerHealth>()->health = 1e9f;  // struck all run long, never dead
  scene.player = &player;

  for (int i = 0; i < enemies; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max(enemies, 1));
    auto& o = e.CreateObject(fmt::format("Enemy{}", i));
    o.SetPosition({18.f * std::cos(a), 0.f, 18.f * std::sin(a)});
    auto* animator = o.AddComponent<engine::Animator>();
    animator->states = {{"Attack"}};
    auto* enemy = o.AddComponent<ChasingEnemy>();
    enemy->chaseRange = 40.f;  // every enemy chases: the costly path
  }

  const float half = kFloorSize * 0.45f;
  for (int i = 0; i < rats; ++i) {
    auto& loot = e.CreateObject(fmt::format("Loot{}", i));
    loot.SetTag("pick");
    loot.SetPosition(Spot((i * 37) % rats, rats, half) + glm::vec3(0.3f, 0.f, 0.7f));
    auto& home = e.CreateObject(fmt::format("RatHome{}", i));
    home.SetPosition(Spot(i, rats, half));
    auto& o = e.CreateObject(fmt::format("Rat{}", i));
    o.SetPosition(home.Position());
    o.AddComponent<Rat>()->homePoint = &home;
  }
  e.navigation().RebuildFromScene();
  return scene;
}

void BM_HazardFrames(benchmark::State& state) {
  const auto rats = static_cast<int>(state.range(0));
  const auto enemies = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>(BenchConfig());
    BuiltScene scene = BuildHazardScene(*e, rats, enemies);
    if (!e->navigation().Mesh().IsBuilt()) {
      state.SkipWithError("the navigation mesh was not built");
      break;
    }
    state.ResumeTiming();
    for (int f = 0; f < kFramesPerRun; ++f) {
      const float a = 0.5f * static_cast<float>(f) * kFrame;  // half a radian a second
      scene.player->SetPosition({kPlayerCircle * std::cos(a), 0.f, kPlayerCircle * std::sin(a)});
      e->Step(kFrame);
    }
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(kFramesPerRun),
                                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Adds hazards around the player of a loaded level: enemies that chase it, rats with loot
// and home points, all within a few metres so they stand on the level's mesh.
void AddHazardsAroundPlayer(engine::Engine& e, int rats, int enemies) {
  engine::SceneObject* player = e.FindWithTag("Player");
  const glm::vec3 at = player ? player->Position() : glm::vec3{0.f};
  // Struck all run long but never dead: a dead player would stop the costly chase.
  if (auto* health = player ? player->GetComponent<PlayerHealth>() : nullptr) health->health = 1e9f;
  for (int i = 0; i < enemies; ++i) {
    auto& o = e.CreateObject(fmt::format("BenchEnemy{}", i));
    o.SetPosition(at + Spot(i, enemies, 1.5f));
    auto* animator = o.AddComponent<engine::Animator>();
    animator->states = {{"Attack"}};
    o.AddComponent<ChasingEnemy>()->chaseRange = 40.f;
  }
  for (int i = 0; i < rats; ++i) {
    auto& loot = e.CreateObject(fmt::format("BenchLoot{}", i));
    loot.SetTag("pick");
    loot.SetPosition(at + Spot((i * 37) % rats, rats, 2.f) + glm::vec3(0.1f, 0.f, 0.2f));
    auto& home = e.CreateObject(fmt::format("BenchRatHome{}", i));
    home.SetPosition(at + Spot(i, rats, 2.f));
    auto& o = e.CreateObject(fmt::format("BenchRat{}", i));
    o.SetPosition(home.Position());
    o.AddComponent<Rat>()->homePoint = &home;
  }
}

// A level file as shipped (or with hazards added), stepped with nobody at the controls.
void BM_SceneFileFrames(benchmark::State& state, std::string path) {
  const auto rats = static_cast<int>(state.range(0));
  const auto enemies = static_cast<int>(state.range(1));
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
    AddHazardsAroundPlayer(*e, rats, enemies);
    e->navigation().RebuildFromScene();
    state.ResumeTiming();
    for (int f = 0; f < kFramesPerRun; ++f) e->Step(kFrame);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(kFramesPerRun),
                                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Every iteration rebuilds its scene untimed; a few ten-second runs are plenty.
  constexpr int kRuns = 5;
  const char* scene = std::getenv("HV_BENCH_SCENE");
  const std::string level = scene && *scene ? std::string(scene) : std::string(HV_DEFAULT_ASSETS_DIR) + "/scenes/Gameplay.json";
  benchmark::RegisterBenchmark("BM_SceneFileFrames", BM_SceneFileFrames, level)
      ->ArgNames({"ratsAdded", "enemiesAdded"})
      ->Args({0, 0})
      ->Args({100, 10})
      ->Iterations(kRuns)
      ->Unit(benchmark::kMillisecond);
  // The same hazards on a bare floor: the cost of the hazards alone, against an empty baseline.
  benchmark::RegisterBenchmark("BM_HazardFrames", BM_HazardFrames)
      ->ArgNames({"rats", "enemies"})
      ->Args({0, 0})
      ->Args({100, 10})
      ->Iterations(kRuns)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
