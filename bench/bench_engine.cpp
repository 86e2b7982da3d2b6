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

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BareObjects.h"
#include "BenchTicker.h"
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

std::string RunName(const char* what, int n, int round) { return fmt::format("{}/{}/round:{}", what, n, round); }

// Keeps every run's time per iteration, by case and component count, for the medians.
class RoundsReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        const std::string name = r.benchmark_name();
        const auto slash = name.find('/');
        const auto second = name.find('/', slash + 1);
        if (slash == std::string::npos || second == std::string::npos) continue;
        const std::string what = name.substr(0, slash);
        const int n = std::stoi(name.substr(slash + 1, second - slash - 1));
        times[{what, n}].push_back(r.GetAdjustedRealTime());
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::pair<std::string, int>, std::vector<double>> times;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Per component count: rounds of the engine frame, then the bare loop.
  for (int n : kCounts)
    for (int round = 1; round <= kRounds; ++round) {
      benchmark::RegisterBenchmark(RunName("EngineFrame", n, round).c_str(), EngineFrame, n)
          ->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(RunName("BareVirtualLoop", n, round).c_str(), BareVirtualLoop, n)
          ->Unit(benchmark::kMicrosecond);
    }
  benchmark::RegisterBenchmark("LoadScene1000", BM_LoadScene1000)->Unit(benchmark::kMillisecond);

  RoundsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nengine frame against the bare loop: medians of %d alternate rounds, objects of %zu bytes "
              "(the engine's component: %zu)\n",
              kRounds, bench::BareObjectSize(gBareKind), sizeof(bench::Ticker));
  std::printf("%12s %14s %14s %12s\n", "components", "frame (us)", "bare (us)", "frame/bare");
  for (int n : kCounts) {
    const auto frame = reporter.times.find({"EngineFrame", n});
    const auto bare = reporter.times.find({"BareVirtualLoop", n});
    if (frame == reporter.times.end() || bare == reporter.times.end()) continue;
    const double f = Median(frame->second);  // in the runs' unit: microseconds
    const double b = Median(bare->second);
    if (b <= 0) continue;
    std::printf("%12d %14.1f %14.1f %12.2f%s\n", n, f, b, f / b,
                n == kTargetCount ? fmt::format("   (target: at most {:.0f})", kTargetRatio).c_str() : "");
  }
  benchmark::Shutdown();
  return 0;
}
