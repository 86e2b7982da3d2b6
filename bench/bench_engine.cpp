// Engine frame cost against a bare loop of virtual calls, and the cost of loading a scene
// file of 1,000 objects. Prints the frame/bare ratio per component count at the end.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TypeRegistry.h"

namespace {

struct Ticker final : engine::Component {
  int ticks = 0;
  void Update() override { ++ticks; }
};

struct BareBase {
  virtual ~BareBase() = default;
  virtual void Update() = 0;
};
// Not inlinable: the engine's loop cannot inline a component's Update either, so both sides
// pay one real call per object and the ratio measures the engine's own overhead.
struct BareTicker final : BareBase {
  int ticks = 0;
  [[gnu::noinline]] void Update() override { ++ticks; }
};

engine::EngineConfig BenchConfig() {
  engine::EngineConfig cfg;
  cfg.loadBuildList = false;
  cfg.modules.push_back([](engine::TypeRegistry& r) { r.Component<Ticker>("Ticker"); });
  return cfg;
}

void BM_EngineFrame(benchmark::State& state) {
  engine::Engine e(BenchConfig());
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) e.CreateObject(fmt::format("t{}", i)).AddComponent<Ticker>();
  e.Step(1.f / 60.f);  // Start
  for (auto _ : state) e.Step(1.f / 60.f);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_BareVirtualLoop(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<BareBase>> objs;
  objs.reserve(n);
  for (std::size_t i = 0; i < n; ++i) objs.push_back(std::make_unique<BareTicker>());
  for (auto _ : state) {
    for (auto& o : objs) o->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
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

BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (int n : {1000, 10000, 100000}) {
    auto frame = reporter.times.find(fmt::format("BM_EngineFrame/{}", n));
    auto bare = reporter.times.find(fmt::format("BM_BareVirtualLoop/{}", n));
    if (frame == reporter.times.end() || bare == reporter.times.end() || bare->second <= 0) continue;
    std::printf("frame/bare ratio at %d components: %.2f\n", n, frame->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
