// Engine frame cost against a bare loop of virtual calls, and the cost of loading a scene
// file of 1,000 objects.
//
// The bare loop is the floor any engine pays: one indirect call per object, over objects as
// big as the engine case's component, of a class the compiler cannot see (made in another
// translation unit, of a kind read at run time). The two cases run in alternate rounds in
// this one process, so drifts of the machine (clock, other load) touch both alike; the
// figure printed at the end is the ratio of their medians over the rounds.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "BareObjects.h"
#include "BenchTicker.h"
#include "RoundsReporter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TypeRegistry.h"

namespace {

constexpr int kRounds = 5;
constexpr int kCounts[] = {1000, 10000, 100000};
constexpr int kTargetCount = 10000;
constexpr double kTargetRatio = 2.0;

// Which bare class to make, read at run time: the optimiser cannot know it.
volatile int gBareKind = 0;

std::string FrameCase(int n) { return fmt::format("EngineFrame/{}", n); }
std::string BareCase(int n) { return fmt::format("BareVirtualLoop/{}", n); }

engine::EngineConfig BenchConfig() {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.modules.push_back([](engine::TypeRegistry& r) { r.Component<bench::Ticker>("Ticker"); });
  return cfg;
}

void EngineFrame(benchmark::State& state, int n) {
  engine::Engine e(BenchConfig());
  for (int i = 0; i < n; ++i) e.CreateObject(fmt::format("t{}", i)).AddComponent<bench::Ticker>();
  e.Step(1.f / 60.f);  // Start
  for (auto _ : state) e.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}

void BareVirtualLoop(benchmark::State& state, int n) {
  const std::vector<std::unique_ptr<bench::BareObject>> objects =
      bench::MakeBareObjects(static_cast<std::size_t>(n), gBareKind);
  for (auto _ : state) {
    for (const auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

std::string SceneWithObjects(int n) {
  std::string s = R"({"assets": {"materials": {"m": {"color": [0.5, 0.5, 0.5, 1]}}}, "objects": [)";
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += fmt::format(
        R"({{"name": "Crate{0}", "position": [{1}, 0, {2}], "components": [)"
        R"({{"type": "BoxCollider", "isStatic": true, "size": [1, 1, 1]}}, {{"type": "MeshRenderer", "material": "m"}}]}})",
        i, i % 40, i / 40);
  }
  return s + "]}";
}

void BM_LoadScene1000(benchmark::State& state) {
  const std::string text = SceneWithObjects(1000);
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<engine::Engine>(BenchConfig());
    state.ResumeTiming();
    engine::StagedScene staged;
    std::string error;
    if (!engine::StageSceneText(*e, text, "bench.json", staged, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    e->AttachStaged(std::move(staged));
    benchmark::DoNotOptimize(e->AllObjects().size());
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Per component count: rounds of the engine frame, then the bare loop.
  for (int n : kCounts)
    for (int round = 1; round <= kRounds; ++round) {
      benchmark::RegisterBenchmark(bench::RoundName(FrameCase(n), round).c_str(), EngineFrame, n)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(bench::RoundName(BareCase(n), round).c_str(), BareVirtualLoop, n)
          ->Unit(benchmark::kMicrosecond);
    }
  benchmark::RegisterBenchmark("LoadScene1000", BM_LoadScene1000)->Unit(benchmark::kMillisecond);

  bench::RoundsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nengine frame against the bare loop: medians of %d alternate rounds, objects of %zu bytes "
              "(the engine's component: %zu)\n",
              kRounds, bench::BareObjectSize(gBareKind), sizeof(bench::Ticker));
  std::printf("%12s %14s %14s %12s\n", "components", "frame (us)", "bare (us)", "frame/bare");
  for (int n : kCounts) {
    const std::optional<double> frame = reporter.Median(FrameCase(n));  // in the runs' unit: microseconds
    const std::optional<double> bare = reporter.Median(BareCase(n));
    if (!frame || !bare || *bare <= 0) continue;
    std::printf("%12d %14.1f %14.1f %12.2f%s\n", n, *frame, *bare, *frame / *bare,
                n == kTargetCount ? fmt::format("   (target: at most {:.0f})", kTargetRatio).c_str() : "");
  }
  benchmark::Shutdown();
  return 0;
}
