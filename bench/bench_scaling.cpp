// How the engine's costs grow with the number of things in a scene. Each case is timed at
// 10, 100, 1,000 and 3,000 of its things (colliders: up to 16,000) and reports the cost per
// thing; a cost that stays flat grows linearly in all, which is the goal (the ray: a cost that
// grows with the logarithm of the number of colliders). The summary prints, per case, the cost
// per thing at each count, the ratio of the last to the first and its target.
//
//   moving triggers  trigger spheres that wander over a level of static walls, one wall each
//   searching rats   rats with nothing to steal, among as many other objects
//   walking enemies  chasing enemies on a floor, after a player who walks a circle
//   colliders        a scene of static boxes loaded, first asked about, then unloaded
//   ray              a short ray among static boxes at a fixed density
//
// Things are spread at a fixed density (the level grows with their number), so the work per
// thing that the scene itself asks for stays the same; what remains is the engine's own.
// Targets: a cost per thing that searches through every thing grows by the count itself
// (300 times from 10 to 3,000), one that searches a tree by its logarithm (3.5 times); flat
// allows 2, since a scene that no longer fits the processor's caches costs up to that much
// more per thing for the same work.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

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

namespace {

constexpr float kFrame = 1.f / 60.f;
// Rounds of every case, alternating, each figure the median: on a shared machine a memory-bound
// case swings by a third from one second to the next, and three rounds let one swing decide.
constexpr int kRounds = 5;
constexpr int kCounts[] = {10, 100, 1000, 3000};
constexpr int kColliderCounts[] = {1000, 4000, 16000};
constexpr int kCollidersTimed = 64000;  // colliders loaded and unloaded per count and round
constexpr int kFrames = 120;
constexpr int kRays = 20000;
constexpr double kFlatTarget = 2.0;  // cost per thing, last over first: at most this
// log2(3000) / log2(10): what a cost growing with the logarithm gains from 10 to 3,000.
const double kLogTarget = std::log2(3000.0) / std::log2(10.0);

engine::EngineConfig BenchConfig() {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.modules.push_back(RegisterGameTypes);
  return cfg;
}

// Side of a square that holds `n` things at one per `areaEach` square metres.
float SideFor(int n, float areaEach) { return std::sqrt(static_cast<float>(n) * areaEach); }

engine::BoxCollider& StaticBox(engine::Engine& e, const std::string& name, glm::vec3 at, glm::vec3 size) {
  auto& o = e.CreateObject(name);
  o.SetPosition(at);
  o.SetLocalScale(size);
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->isStatic = true;
  return *box;
}

/// Counts the overlaps it hears of, so the trigger work has a receiver.
struct Heard final : engine::Component {
  int count = 0;
  void OnTriggerEnter(engine::Collider&) override { ++count; }
};

/// Times kFrames frames of a scene per iteration; `build` makes the scene (untimed) and
/// returns what to do before each frame's step.
template <class Build>
void TimeFrames(benchmark::State& state, Build build) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>(BenchConfig());
    std::function<void(int)> beforeFrame = build(*e);
    e->Step(kFrame);  // Start
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      beforeFrame(f);
      e->Step(kFrame);
    }
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}

// --- Moving triggers ---

void BM_MovingTriggers(benchmark::State& state, int n) {
  TimeFrames(state, [n](engine::Engine& e) -> std::function<void(int)> {
    const float side = SideFor(n, 16.f);
    auto rng = std::make_shared<std::mt19937>(1);
    std::uniform_real_distribution<float> at(0.f, side);
    for (int i = 0; i < n; ++i) StaticBox(e, fmt::format("Wall{}", i), {at(*rng), 1.f, at(*rng)}, {2.f, 2.f, 0.2f});
    std::vector<engine::SceneObject*> movers;
    for (int i = 0; i < n; ++i) {
      auto& o = e.CreateObject(fmt::format("Probe{}", i));
      o.SetPosition({at(*rng), 1.f, at(*rng)});
      auto* s = o.AddComponent<engine::SphereCollider>();
      s->isTrigger = true;
      s->radius = 0.4f;
      o.AddComponent<Heard>();
      movers.push_back(&o);
    }
    return [movers, rng](int) {
      std::uniform_real_distribution<float> step(-0.05f, 0.05f);
      for (engine::SceneObject* o : movers) o->SetPosition(o->Position() + glm::vec3(step(*rng), 0.f, step(*rng)));
    };
  });
}

// --- Searching rats ---

void BM_SearchingRats(benchmark::State& state, int n) {
  TimeFrames(state, [n](engine::Engine& e) -> std::function<void(int)> {
    for (int i = 0; i < n; ++i) e.CreateObject(fmt::format("Thing{}", i));
    for (int i = 0; i < n; ++i) {
      auto& home = e.CreateObject(fmt::format("Home{}", i));
      auto& o = e.CreateObject(fmt::format("Rat{}", i));
      o.AddComponent<Rat>()->homePoint = &home;
    }
    return [](int) {};
  });
}

// --- Walking enemies ---

void BM_WalkingEnemies(benchmark::State& state, int n) {
  constexpr float kFloor = 60.f;
  constexpr float kCircle = 6.f;
  TimeFrames(state, [n](engine::Engine& e) -> std::function<void(int)> {
    auto& floor = StaticBox(e, "Floor", {0.f, -0.1f, 0.f}, {kFloor, 0.2f, kFloor});
    floor.navArea = "walkable";
    auto* manager = e.CreateObject("Managers").AddComponent<MissionManager>();
    auto& blood = e.CreateObject("BloodPanel");
    blood.SetActive(false);
    manager->bloodPanel = &blood;
    auto& player = e.CreateObject("Player");
    player.SetTag("Player");
    player.AddComponent<PlayerHealth>()->health = 1e9f;
    player.SetPosition({kCircle, 0.f, 0.f});
    e.navigation().RebuildFromScene();
    // The enemies stand on a ring around the player's circle: every one chases from as far.
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
      auto& o = e.CreateObject(fmt::format("Enemy{}", i));
      o.SetPosition({20.f * std::cos(a), 0.f, 20.f * std::sin(a)});
      o.AddComponent<engine::Animator>()->states = {{ChasingEnemy::kAttackState}};
      auto* enemy = o.AddComponent<ChasingEnemy>();
      enemy->chaseRange = 100.f;
      enemy->attackRange = 0.f;  // never strikes: it walks all run long
    }
    engine::SceneObject* walker = &player;
    return [walker](int f) {
      const float a = 0.5f * kFrame * static_cast<float>(f);
      walker->SetPosition({kCircle * std::cos(a), 0.f, kCircle * std::sin(a)});
    };
  });
}

// --- Colliders: load, first query, unload ---

void BM_Colliders(benchmark::State& state, int n) {
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>(BenchConfig());
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    engine::StagedScene staged;
    for (int i = 0; i < n; ++i) {
      auto o = e->NewDetachedObject(fmt::format("Crate{}", i));
      o->SetLocalPosition({2.f * static_cast<float>(i % side), 0.f, 2.f * static_cast<float>(i / side)});
      o->AddComponent<engine::BoxCollider>()->isStatic = true;
      staged.objects.push_back(std::move(o));
    }
    state.ResumeTiming();
    e->AttachStaged(std::move(staged));
    benchmark::DoNotOptimize(e->physics().Raycast({-1.f, 0.f, -1.f}, {1.f, 0.f, 1.f}, 1.f));
    for (engine::SceneObject* root : e->RootObjects()) e->Destroy(root);
    e->Step(kFrame);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}

// --- A ray among static boxes ---

void BM_Ray(benchmark::State& state, int n) {
  auto e = std::make_unique<engine::Engine>(BenchConfig());
  const float side = SideFor(n, 16.f);
  std::mt19937 rng(2);
  std::uniform_real_distribution<float> at(0.f, side);
  for (int i = 0; i < n; ++i) StaticBox(*e, fmt::format("Box{}", i), {at(rng), 1.f, at(rng)}, {1.f, 2.f, 1.f});
  std::uniform_real_distribution<float> turn(0.f, 6.2831853f);
  std::vector<std::pair<glm::vec3, glm::vec3>> rays;
  for (int i = 0; i < 256; ++i) {
    const float a = turn(rng);
    rays.push_back({{at(rng), 1.f, at(rng)}, {std::cos(a), 0.f, std::sin(a)}});
  }
  (void)e->physics().Raycast(rays[0].first, rays[0].second, 2.f);
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kRays; ++i) {
      const auto& [o, d] = rays[static_cast<std::size_t>(i) & 255u];
      hits += e->physics().Raycast(o, d, 2.f) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
}

struct Case {
  const char* name;
  const char* what;
  const char* unit;  // per what, in the summary
  void (*run)(benchmark::State&, int);
  bool colliders;  // counts from kColliderCounts
  int perRun;      // how many of the thing one run times (frames or rays), for the per-thing cost
  double target;
  const char* targetSays;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const Case cases[] = {
      {"MovingTriggers", "moving triggers", "us a frame per trigger", BM_MovingTriggers, false, kFrames, kFlatTarget,
       "flat"},
      {"SearchingRats", "searching rats", "us a frame per rat", BM_SearchingRats, false, kFrames, kFlatTarget, "flat"},
      {"WalkingEnemies", "walking enemies", "us a frame per enemy", BM_WalkingEnemies, false, kFrames, kFlatTarget,
       "flat"},
      {"Colliders", "colliders loaded, asked about, unloaded", "us per collider", BM_Colliders, true, 1, kFlatTarget,
       "linear"},
      {"Ray", "a 2 m ray among static boxes", "ns a ray", BM_Ray, false, kRays, kLogTarget, "logarithmic"},
  };
  for (int round = 1; round <= kRounds; ++round)
    for (const Case& c : cases)
      for (int n : c.colliders ? std::vector<int>(std::begin(kColliderCounts), std::end(kColliderCounts))
                               : std::vector<int>(std::begin(kCounts), std::end(kCounts))) {
        auto* b =
            benchmark::RegisterBenchmark(bench::RoundName(fmt::format("{}/{}", c.name, n), round).c_str(), c.run, n)
                ->Unit(benchmark::kMillisecond);
        // The colliders: every count times as many colliders in all (a run of a thousand is
        // a millisecond, too short to time alone on a busy machine).
        if (c.colliders)
          b->Iterations(kCollidersTimed / n);
        else if (c.run != BM_Ray)
          b->Iterations(n >= 1000 ? 2 : 5);
      }
  bench::RoundsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\ncost per thing, medians of %d alternate rounds\n", kRounds);
  for (const Case& c : cases) {
    const std::vector<int> counts = c.colliders
                                        ? std::vector<int>(std::begin(kColliderCounts), std::end(kColliderCounts))
                                        : std::vector<int>(std::begin(kCounts), std::end(kCounts));
    std::printf("  %-42s", c.what);
    std::optional<double> first, last;
    for (int n : counts) {
      const auto ms = reporter.Median(fmt::format("{}/{}", c.name, n));
      if (!ms) continue;
      // A ray is one thing whatever n is; the others share the run among n things.
      const double per = c.run == BM_Ray ? *ms * 1e6 / c.perRun : *ms * 1e3 / c.perRun / n;
      std::printf(" %6d: %8.3f", n, per);
      if (!first) first = per;
      last = per;
    }
    std::printf("  (%s)\n", c.unit);
    if (first && last && *first > 0)
      std::printf("  %-42s last/first %.2f (target: at most %.2f, %s)\n", "", *last / *first, c.target, c.targetSays);
  }
  benchmark::Shutdown();
  return 0;
}
